/*
 * Loads the sibling libraries by file name from the system directory and calls one export of each:
 * ZANnet's GetFile and ConnectCgi, and ZANcrypt32's LoadDLL2. It also writes entries of the
 * version table. Every path goes through systemPath, which refuses a directory or full path that
 * reaches kPathLimit rather than cutting it short. Each fx::Library is a local of the call it
 * serves, so no handle outlives that call.
 */
#include "main/command/Bindings.h"

#include <cstring>
#include <optional>
#include <string>

#include "fx/Files.h"
#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "fx/MessageBox.h"
#include "fx/Profile.h"
#include "zan/Exports.h"

namespace zan::main {

namespace {

// A text fits only when it leaves room for the NUL: 259 bytes fit, 260 do not.
bool fits(const CString& text) { return text.GetLength() < kPathLimit; }

// "<system directory>/<file>", when it fits the protocol's path limit.
std::optional<CString> systemPath(const char* file)
{
    CString dir = fx::SystemDirectory();
    if (!fits(dir))
        return std::nullopt;
    CString path = dir + "/" + file;
    if (!fits(path))
        return std::nullopt;
    return path;
}

// Answers an empty Library when the path does not fit; callers then check the looked-up export
// before calling it.
fx::Library loadSibling(const char* file)
{
    auto path = systemPath(file);
    return path ? fx::Library::Load(*path) : fx::Library();
}

}  // namespace

int CallGetFile(char* url, const char* localPath, Window* parent, const Rect* placement)
{
    fx::Library net = loadSibling(zan::kNetLibrary);
    auto getFile = net.Function<zan::GetFileFn>("GetFile");
    if (!getFile)
        return 0;
    return getFile(url, localPath, parent, placement) != 0 ? 1 : 0;
}

CString CallConnectCgi(const char* url, const char* data, int timeoutMs)
{
    fx::Library net = loadSibling(zan::kNetLibrary);
    auto connectCgi = net.Function<zan::ConnectCgiFn>("ConnectCgi");
    if (!connectCgi)
        return CString();
    CString reply;
    CString error = connectCgi(url, data, &reply, timeoutMs);
    // The error text may live in the library: copy it before releasing it.
    net.Release();
    return error.IsEmpty() ? reply : CString();
}

int RunWalletOperation(PaySession& session, BuyerInfo& buyer, int operation)
{
    auto path = systemPath(zan::kCryptLibrary);
    if (!path)
        return 0;
    // A missing ZANcrypt32 is fetched from the plug-in URL that StartSession stored, as
    // "<base>files/ZANcrypt32.dll", and saved under the system path computed above.
    if (!fx::FileExists(*path)) {
        CString url = session.pluginUrl + "files/" + zan::kCryptLibrary;
        if (!fits(url))
            return 0;
        // GetFile takes a writable char*, so the URL is copied into a zeroed buffer; since fits
        // keeps the length under 260, at least one trailing zero byte stays as the terminator.
        char urlBuffer[kPathLimit] = {};
        std::memcpy(urlBuffer, url.c_str(), size_t(url.GetLength()));
        if (!CallGetFile(urlBuffer, *path, nullptr, nullptr))
            return 0;
    }
    fx::Library crypt = fx::Library::Load(*path);
    if (!crypt) {
        CString message;
        message.Format("Load Library Error[1] = %d", crypt.ErrorCode());
        fx::AfxMessageBox(message, fx::MB_OK);
        return 0;
    }
    auto loadDll2 = crypt.Function<zan::LoadDLL2Fn>("LoadDLL2");
    if (!loadDll2)
        return 0;
    loadDll2(&session, &buyer, operation);
    return 1;
}

int WriteVersionEntry(const char* file, const char* version)
{
    auto path = systemPath(zan::kVersionTable);
    if (!path)
        return 0;
    fx::MakeWritable(*path);
    return fx::WritePrivateProfileString("VERSION", file, version, *path) ? 1 : 0;
}

}  // namespace zan::main
