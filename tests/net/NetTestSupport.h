#pragma once
// What the ZANnet tests share: the library loaded from a temporary machine
// root as its callers load it, and a record of every message box shown.

#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "UiObserver.h"
#include "fx/Library.h"
#include "zan/Exports.h"

namespace zantest {

// Every message box shown, answered with its default button (OK for all of
// this library's boxes).
using BoxRecorder = zantest::UiObserver;

// ZANnet.dll installed in a fresh machine root and loaded from there.
class NetLibrary {
public:
    NetLibrary();
    std::string ConnectCgi(const std::string& url, const std::string& data, int timeoutMs = 3000,
                           std::string* returned = nullptr);
    int GetFile(const std::string& url, const std::string& localPath, Window* parent = nullptr,
                const Rect* placement = nullptr);
    const zantest::TempMachineRoot& Root() const { return m_root; }

private:
    zantest::TempMachineRoot m_root;
    fx::Library m_library;
    zan::ConnectCgiFn m_connectCgi = nullptr;
    zan::GetFileFn m_getFile = nullptr;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// Bytes 0..255 repeated: NULs and every other value, `size` of them.
std::string BinaryBytes(size_t size);

}  // namespace zantest
