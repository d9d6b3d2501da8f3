// ZANnet's window part (ZANnet-window.so): the download and installation of
// a file with its progress window, and the window's picture for the gallery.
// ZANnet.dll loads it the first time one of them is asked for.
#include <type_traits>

#include "fx/CString.h"
#include "fx/Export.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "net/Installer.h"
#include "net/ProgressWindow.h"
#include "net/Startup.h"
#include "net/res/Resources.h"
#include "zan/Exports.h"

ZAN_EXPORT int ZanWindowGetFile(char* url, const char* localPath, Window* parent, const Rect* placement)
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
ZAN_EXPORT int ZanWindowRenderGallery(const char* dir)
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

static_assert(std::is_same_v<decltype(&ZanWindowGetFile), zan::GetFileFn>);
