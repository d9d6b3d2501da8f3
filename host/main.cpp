// zanpay: the host that drives the payment client from the command line.
// Each subcommand is a cmd_<name>.cpp of its own that registers itself.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/Subcommand.h"

namespace zan::host {

std::vector<Subcommand>& Subcommands()
{
    static std::vector<Subcommand> all;
    return all;
}

}  // namespace zan::host

namespace {

void printUsage(std::FILE* out)
{
    std::vector<zan::host::Subcommand> all = zan::host::Subcommands();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out,
                 "zanpay: the host of the buyer-side payment client.\n"
                 "It loads ZANmain.dll from the system directory of a machine root\n"
                 "(--root DIR or $ZANVEL_ROOT) and drives it.\n\n"
                 "usage: zanpay <subcommand> [options] [arguments]\n"
                 "       zanpay <subcommand> --help\n\nsubcommands:\n");
    for (const auto& cmd : all)
        std::fprintf(out, "  %-10s %s\n", cmd.name, cmd.summary);
    std::fprintf(out,
                 "\nexample:\n"
                 "  zanpay install --root /tmp/zanroot\n"
                 "  printf '0\\thttp://127.0.0.1:8080/plugin/\\n' | zanpay script --root /tmp/zanroot\n");
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(stderr);
        return 2;
    }
    if (isHelp(args[0]) || args[0] == "help") {
        printUsage(stdout);
        return 0;
    }
    for (const auto& cmd : zan::host::Subcommands()) {
        if (args[0] != cmd.name)
            continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const auto& arg : rest) {
            if (arg == "--")
                break;
            if (isHelp(arg)) {
                std::fputs(cmd.help, stdout);
                return 0;
            }
        }
        return cmd.run(rest);
    }
    std::fprintf(stderr, "zanpay: unknown subcommand '%s' (see zanpay --help)\n", args[0].c_str());
    return 2;
}
