// ZANnet's exports: the form exchange with the payment server's programs and
// the download and installation of its files. Each entry switches to this
// library's resources for the call and lets nothing escape it.
#include <exception>
#include <type_traits>

#include "fx/CString.h"
#include "fx/Export.h"
#include "fx/MessageBox.h"
#include "fx/Resources.h"
#include "net/CgiExchange.h"
#include "net/Installer.h"
#include "net/ProgressWindow.h"
#include "fx/ui/Application.h"
#include "net/Startup.h"
#include "net/res/Resources.h"
#include "zan/Exports.h"

namespace {

// Every answer of ConnectCgi is this empty text; callers take anything else
// as "could not be called".
constexpr char kNoError[] = "";

}  // namespace

ZAN_EXPORT const char* ConnectCgi(const char* url, const char* data, CString* reply, int timeoutMs)
{
    if (!zan::net::NetworkStarted())
        return zan::net::StringResource(zan::net::kSocketsFailedText);
    fx::ModuleGuard guard(zan::net::Resources());
    try {
        CString text = zan::net::ExchangeCgi(url, data, timeoutMs);
        if (reply)
            *reply = text;
    } catch (...) {
        if (reply)
            reply->Empty();
    }
    return kNoError;
}

ZAN_EXPORT int GetFile(char* url, const char* localPath, Window* parent, const Rect* placement)
{
    if (!zan::net::NetworkStarted() || !url || !localPath)
        return 0;
    fx::ModuleGuard guard(zan::net::Resources());
    try {
        return zan::net::InstallFile(url, localPath, parent, placement);
    } catch (...) {
        return 0;
    }
}

// Renders the progress window, part-way through a module's download, into
// `dir`; answers the number of pictures written.
ZAN_EXPORT int ZanRenderGallery(const char* dir)
{
    if (!dir || !zan::net::NetworkStarted())
        return 0;
    fx::ModuleGuard guard(zan::net::Resources());
    try {
        fx::EnsureApplication();
        zan::net::ProgressDialog dialog;
        if (!dialog.Create())
            return 0;
        fx::SendMessage(&dialog, zan::net::kSetTotalMessage, 1048576, 0);
        fx::SendMessage(&dialog, zan::net::kSetCaptionMessage, 0,
                        reinterpret_cast<intptr_t>("http://127.0.0.1/plugin/files/ZANcd.dll.gz"));
        fx::SendMessage(&dialog, zan::net::kSetPercentMessage, 40, 0);
        fx::SendMessage(&dialog, zan::net::kSetCounterMessage, 419430, 40);
        CString path = CString(dir) + "/ZANnet_102_progress.png";
        return dialog.SaveImage(path) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Signatures must stay those the callers look up.
static_assert(std::is_same_v<decltype(&ConnectCgi), zan::ConnectCgiFn>);
static_assert(std::is_same_v<decltype(&GetFile), zan::GetFileFn>);
