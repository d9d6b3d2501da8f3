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

std::vector<Subcommand>& Subcommands();

struct SubcommandRegistrar {
    explicit SubcommandRegistrar(const Subcommand& cmd) { Subcommands().push_back(cmd); }
};

}  // namespace zan::host

#define ZANPAY_SUBCOMMAND(ident, ...) \
    static ::zan::host::SubcommandRegistrar ident##_registrar{::zan::host::Subcommand{__VA_ARGS__}}
