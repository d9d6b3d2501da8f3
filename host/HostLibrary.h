#pragma once
// ZANmain.dll as the host loads it: from the system directory of the machine
// root, or from an explicit path (--lib), with its MInterface entry.

#include <optional>
#include <string>

#include "fx/Library.h"
#include "zan/Exports.h"

namespace zan::host {

class HostLibrary {
public:
    // `libPath` empty: <system directory>/ZANmain.dll. Null with `error` set
    // when the file cannot be loaded or has no MInterface.
    static std::optional<HostLibrary> Open(const std::string& libPath, std::string& error);

    CString Call(int command, CString text1, CString text2) const { return m_entry(command, std::move(text1), std::move(text2)); }
    const std::string& Path() const { return m_path; }

private:
    HostLibrary() = default;
    fx::Library m_library;
    zan::MInterfaceFn m_entry = nullptr;
    std::string m_path;
};

}  // namespace zan::host
