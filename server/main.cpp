// zanpay-server: the demo payment server.
//
//   zanpay-server init DIR [--from BUILDOUT] [--force]
//   zanpay-server run DIR [--port N] [--tls]
//
// Exit status: 0 done (run: stopped by SIGINT or SIGTERM), 1 failed,
// 2 bad usage or (init) a folder already initialised.

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "server/Init.h"
#include "server/PaymentServer.h"

namespace {

namespace fs = std::filesystem;

// Printed to stderr after a usage error, and to stdout for --help.
constexpr const char* kUsage =
    "usage: zanpay-server init DIR [--from BUILDOUT] [--force]\n"
    "       zanpay-server run DIR [--port N] [--tls]\n"
    "\n"
    "init makes a server folder: keys and certificates, merchants.ini, services.ini\n"
    "     and files/ with the packed modules and toolkit taken from BUILDOUT (default:\n"
    "     the folder of this program). --force makes the keys and files of an\n"
    "     initialised folder anew.\n"
    "run  serves DIR on 127.0.0.1 (--port 0, the default, picks a free port; --tls\n"
    "     serves https under a CA made into DIR/tls) until SIGINT or SIGTERM.\n";

int Usage(const std::string& why)
{
    if (!why.empty())
        std::cerr << "zanpay-server: " << why << "\n";
    std::cerr << kUsage;
    // 2 is the exit status for bad usage.
    return 2;
}

fs::path ProgramFolder()
{
    std::error_code ec;
    // On Linux, /proc/self/exe links to the running program. When it cannot be read, the current
    // folder becomes the default for --from.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

int Init(const std::vector<std::string_view>& args)
{
    zan::server::InitOptions options;
    options.from = ProgramFolder();
    bool haveDir = false;
    // Options may come before or after DIR. The first argument that does not start with "-" is
    // DIR, and any later one is refused as unexpected.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--force") {
            options.force = true;
        } else if (args[i] == "--from") {
            // --from takes the next argument whatever it looks like, so "--from --force" names a
            // folder called "--force".
            if (++i == args.size())
                return Usage("--from needs a folder");
            options.from = fs::path(args[i]);
        } else if (!args[i].starts_with("-") && !haveDir) {
            options.dir = fs::path(args[i]);
            haveDir = true;
        } else {
            return Usage("unexpected argument " + std::string(args[i]));
        }
    }
    if (!haveDir)
        return Usage("init needs a folder");
    // From here on, RunInit chooses the exit status.
    return zan::server::RunInit(options, std::cout, std::cerr);
}

int Run(const std::vector<std::string_view>& args)
{
    zan::server::RunOptions options;
    bool haveDir = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--tls") {
            options.tls = true;
        } else if (args[i] == "--port") {
            if (++i == args.size())
                return Usage("--port needs a number");
            const std::string_view text = args[i];
            int port = -1;
            // from_chars takes an optional minus but no plus sign or spaces, and the end check
            // refuses trailing text. "8080" passes; "8080x" and "+80" are refused; "-1" parses but
            // fails the range check, and so does "70000".
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
                return Usage("--port takes 0 to 65535, not " + std::string(text));
            // 0 is passed on as it is; the usage text says it picks a free port.
            options.port = port;
        } else if (!args[i].starts_with("-") && !haveDir) {
            options.dir = fs::path(args[i]);
            haveDir = true;
        } else {
            return Usage("unexpected argument " + std::string(args[i]));
        }
    }
    if (!haveDir)
        return Usage("run needs a folder");
    return zan::server::RunServer(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is dropped. The views point into argv's strings, which last for the whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("");
    // Help is recognised only as the first argument. After a command it starts with "-" and is
    // refused as an unexpected argument.
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    const std::string_view command = args[0];
    // The command is removed, so Init and Run parse only their own arguments.
    args.erase(args.begin());
    if (command == "init")
        return Init(args);
    if (command == "run")
        return Run(args);
    return Usage("unknown command " + std::string(command));
}
