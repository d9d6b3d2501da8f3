// zanpay: the host that drives the payment client from the command line.
// Each subcommand is a cmd_<name>.cpp of its own that registers itself. Those
// that show windows of the host's own (gallery, getfile) are in the window
// part, zanpay-window.so beside the runtime, loaded only when one of them is
// asked for (or the list of all is printed).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fx/WindowPart.h"
#include "host/Subcommand.h"

namespace {

// Adds the window part's subcommands to the list; false (the loader has
// said why on stderr) when the part cannot be had.
bool addWindowSubcommands(std::vector<zan::host::Subcommand>& all)
{
    using ListFn = const std::vector<zan::host::Subcommand>* (*)();
    auto list = fx::WindowPartFunction<ListFn>(zan::host::kWindowPart, "ZanpayWindowSubcommands");
    if (!list)
        return false;
    all.insert(all.end(), list()->begin(), list()->end());
    return true;
}

void printUsage(std::FILE* out)
{
    std::vector<zan::host::Subcommand> all = zan::host::Subcommands();
    addWindowSubcommands(all);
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
    std::vector<zan::host::Subcommand> all = zan::host::Subcommands();
    const auto named = [&](const zan::host::Subcommand& cmd) { return args[0] == cmd.name; };
    if (std::none_of(all.begin(), all.end(), named) && !addWindowSubcommands(all)) {
        std::fprintf(stderr, "zanpay: '%s' needs the window part, which cannot be loaded\n", args[0].c_str());
        return 1;
    }
    for (const auto& cmd : all) {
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
