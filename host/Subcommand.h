#pragma once
// Each zanpay subcommand lives in a file of its own and registers itself here.

#include <string>
#include <vector>

namespace zan::host {

struct Subcommand {
    const char* name;
    const char* summary;  // one line for `zanpay --help`
    const char* help;     // the subcommand's own help, with an example
    int (*run)(const std::vector<std::string>& args);  // args after the name
};

// The subcommands registered in this binary (zanpay, or its window part).
std::vector<Subcommand>& Subcommands();

// zanpay's window part: the subcommands that show the host's own windows and
// the answer script (--auto), built beside the runtime.
inline constexpr char kWindowPart[] = "zanpay-window.so";

struct SubcommandRegistrar {
    explicit SubcommandRegistrar(const Subcommand& cmd) { Subcommands().push_back(cmd); }
};

}  // namespace zan::host

#define ZANPAY_SUBCOMMAND(ident, ...) \
    static ::zan::host::SubcommandRegistrar ident##_registrar{::zan::host::Subcommand{__VA_ARGS__}}
