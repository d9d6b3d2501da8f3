/*
 * Runs zanpay as a child process. It forks, puts a file on the child's stdin, and sends stdout and
 * stderr to stdout.txt and stderr.txt in the work folder. Ended polls without blocking. Wait
 * blocks until exit, then reads both files back into a ZanpayResult, so output is read only after
 * the process has ended. A process not reaped by the time the object is destroyed is killed and
 * reaped there.
 */
#include "ZanpayProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <sstream>

#include "TempMachineRoot.h"
#include "fx/Files.h"

namespace zantest {

namespace {

// A missing or unreadable file gives "", so a child that failed before opening its output shows
// empty text.
std::string ReadAll(const std::string& path) { return fx::ReadFile(path.c_str()).value_or(""); }

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

// For status 0, stdout "ok" and stderr "" this gives "status 0\nstdout:\n  ok\nstderr:\n".
std::string Shown(const ZanpayResult& result)
{
    std::string text = "status " + std::to_string(result.status) + "\nstdout:\n";
    for (const std::string& line : result.out)
        text += "  " + line + "\n";
    return text + "stderr:\n" + result.err;
}

ZanpayProcess::ZanpayProcess(std::string workDir, std::vector<std::string> args,
                             std::vector<std::pair<std::string, std::string>> env, const std::string& stdinPath,
                             const std::string& programPath)
    : m_workDir(std::move(workDir))
{
    const std::string program =
        programPath.empty() ? zantest::TempMachineRoot::buildOutputDir() + "/zanpay" : programPath;
    // argv points into `program` and the by-value `args`; both live until execve in the child,
    // which runs inside this constructor.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outPath = m_workDir + "/stdout.txt";
    const std::string errPath = m_workDir + "/stderr.txt";

    // The environment is made before the fork: the child of a process with
    // threads (the test servers) may only make async-signal-safe calls.
    std::vector<std::string> entries;
    // An inherited variable is dropped when `env` names it, and the additions follow in the given
    // order. For example, env {{"TMPDIR","/x"}} drops the inherited TMPDIR entry and appends
    // TMPDIR=/x.
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (auto& [key, value] : env)
            replaced = replaced || key == name;
        if (!replaced)
            entries.push_back(entry);
    }
    for (auto& [name, value] : env)
        entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The parent gets the child's pid, or -1 when fork fails (Started is then false), and returns
    // here. Only the child goes on.
    m_pid = ::fork();
    if (m_pid != 0)
        return;
    // O_TRUNC replaces a previous run's output in the same folder. If a file cannot be opened or
    // exec fails, the child exits with 127, which Wait reports as status 127.
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open(stdinPath.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0)
        ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

ZanpayProcess::~ZanpayProcess()
{
    // Only an unreaped child is killed; waitpid afterwards keeps it from staying a zombie.
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool ZanpayProcess::Ended()
{
    if (m_pid <= 0 || m_reaped)
        return true;
    // With WNOHANG waitpid returns 0 while the child runs; once it returns the pid, m_rawStatus
    // holds the status for Wait to use without waiting again.
    pid_t done = ::waitpid(m_pid, &m_rawStatus, WNOHANG);
    if (done == m_pid)
        m_reaped = true;
    return m_reaped;
}

ZanpayResult ZanpayProcess::Wait()
{
    ZanpayResult result;
    if (m_pid <= 0)
        return result;
    // Retries when a signal interrupts the wait. Any other error leaves status -1 and signal 0,
    // though the output files are still read.
    while (!m_reaped) {
        if (::waitpid(m_pid, &m_rawStatus, 0) == m_pid)
            m_reaped = true;
        else if (errno != EINTR)
            break;
    }
    if (m_reaped && WIFEXITED(m_rawStatus))
        result.status = WEXITSTATUS(m_rawStatus);
    if (m_reaped && WIFSIGNALED(m_rawStatus))
        result.signal = WTERMSIG(m_rawStatus);
    result.outText = ReadAll(m_workDir + "/stdout.txt");
    result.out = Lines(result.outText);
    result.err = ReadAll(m_workDir + "/stderr.txt");
    return result;
}

ZanpayResult RunZanpay(const std::string& workDir, std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> env, const std::string& stdinPath,
                       const std::string& program)
{
    // The object is destroyed after Wait has reaped the child, so its destructor kills nothing.
    ZanpayProcess process(workDir, std::move(args), std::move(env), stdinPath, program);
    return process.Wait();
}

}  // namespace zantest
