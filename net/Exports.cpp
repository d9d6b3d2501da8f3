// ZANnet's exports: the form exchange with the payment server's programs and
// the download and installation of its files (the latter, with its progress
// window, in the window part: net/WindowExports.cpp). Each entry switches to
// this library's resources for the call and lets nothing escape it.
#include <exception>
#include <type_traits>

#include "fx/CString.h"
#include "fx/Export.h"
#include "fx/MessageBox.h"
#include "fx/Resources.h"
#include "fx/WindowPart.h"
#include "net/CgiExchange.h"
#include "net/Startup.h"
#include "net/res/Resources.h"
#include "zan/Exports.h"

namespace {

// Every answer of ConnectCgi is this empty text; callers take anything else
// as "could not be called".
constexpr char kNoError[] = "";

// What shows windows (the download's progress) lives in this part, so that
// a form exchange never loads the window toolkit.
constexpr char kWindowPart[] = "ZANnet-window.so";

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

// The download shows its progress window: the work is the window part's.
ZAN_EXPORT int GetFile(char* url, const char* localPath, Window* parent, const Rect* placement)
{
    auto run = fx::WindowPartFunction<zan::GetFileFn>(kWindowPart, "ZanWindowGetFile");
    return run ? run(url, localPath, parent, placement) : 0;
}

// Renders the progress window (the window part's work) into `dir`; answers
// the number of pictures written.
ZAN_EXPORT int ZanRenderGallery(const char* dir)
{
    using RenderFn = int (*)(const char*);
    auto render = fx::WindowPartFunction<RenderFn>(kWindowPart, "ZanWindowRenderGallery");
    return render ? render(dir) : 0;
}

// Signatures must stay those the callers look up.
static_assert(std::is_same_v<decltype(&ConnectCgi), zan::ConnectCgiFn>);
static_assert(std::is_same_v<decltype(&GetFile), zan::GetFileFn>);
