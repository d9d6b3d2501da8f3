#include "RunZanpay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "fx/Files.h"

extern char** environ;

namespace zantest {

Outcome zanpay(const zantest::TempMachineRoot& root, std::vector<std::string> args, const std::string& input,
               const std::string& stdinFrom)
{
    args.insert(args.begin(), zantest::TempMachineRoot::buildOutputDir() + "/zanpay");
    return run(root, std::move(args), input, stdinFrom);
}

Outcome run(const zantest::TempMachineRoot& root, std::vector<std::string> args, const std::string& input,
            const std::string& stdinFrom)
{
    std::string in = root.path() + "/stdin", out = root.path() + "/stdout", err = root.path() + "/stderr";
    EXPECT_TRUE(fx::WriteFileAtomically(in.c_str(), input));
    if (!stdinFrom.empty())
        in = stdinFrom;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Outcome run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = fx::ReadFile(out.c_str()).value_or("");
    run.err = fx::ReadFile(err.c_str()).value_or("");
    return run;
}

}  // namespace zantest
