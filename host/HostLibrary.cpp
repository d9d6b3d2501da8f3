/*
 * Finds the main library at an explicit path or in the machine root's system directory, loads it
 * and looks up its MInterface entry. Any failure gives nullopt with error set, so every
 * HostLibrary returned has a loaded library and a non-null entry.
 */
#include "host/HostLibrary.h"

#include "fx/MachineRoot.h"

namespace zan::host {

std::optional<HostLibrary> HostLibrary::Open(const std::string& libPath, std::string& error)
{
    HostLibrary host;
    // The install hint is added only for the default path.
    host.m_path = libPath.empty() ? (fx::SystemDirectory() + "/" + zan::kMainLibrary).str() : libPath;
    host.m_library = fx::Library::Load(host.m_path.c_str());
    if (!host.m_library) {
        error = "cannot load " + host.m_path + ": " + host.m_library.ErrorText().str() +
                (libPath.empty() ? " (install it with: zanpay install --root DIR)" : "");
        return std::nullopt;
    }
    host.m_entry = host.m_library.Function<zan::MInterfaceFn>("MInterface");
    if (!host.m_entry) {
        error = host.m_path + " has no MInterface entry";
        return std::nullopt;
    }
    return host;
}

}  // namespace zan::host
