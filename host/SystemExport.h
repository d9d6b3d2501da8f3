#pragma once
// One export of a library in the machine root's system directory, for the
// subcommands that drive a sibling library directly. The library stays loaded
// while the returned object lives.

#include <cstdio>

#include "fx/Library.h"
#include "fx/MachineRoot.h"

namespace zan::host {

template <typename Fn>
struct SystemExport {
    fx::Library library;
    Fn entry = nullptr;
    explicit operator bool() const { return entry != nullptr; }
};

// Loads `file` from the system directory and looks up `name`; on failure
// says why on stderr, prefixed with "zanpay <subcommand>:".
template <typename Fn>
SystemExport<Fn> OpenSystemExport(const char* subcommand, const char* file, const char* name)
{
    SystemExport<Fn> out;
    CString path = fx::SystemDirectory() + "/" + file;
    out.library = fx::Library::Load(path);
    out.entry = out.library ? out.library.template Function<Fn>(name) : nullptr;
    if (!out.entry)
        std::fprintf(stderr, "zanpay %s: cannot use %s of %s: %s\n", subcommand, name, path.c_str(),
                     out.library ? "no such export" : out.library.ErrorText().c_str());
    return out;
}

}  // namespace zan::host
