// The exports of ZANmain.dll. The payment window (command 4) and the
// gallery's pictures are the window part's (main/WindowExports.cpp), loaded
// the first time they are needed: commands 0 to 3 never load the window
// toolkit.

#include "fx/Export.h"
#include "fx/Resources.h"
#include "fx/WindowPart.h"
#include "main/command/CommandDispatcher.h"
#include "main/res/Resources.h"
#include "main/window/PaymentRun.h"

// The host's one entry: a command number and two texts in, one text out.
ZAN_EXPORT CString MInterface(int command, CString text1, CString text2)
{
    fx::ModuleGuard guard(zan::main::kResources);
    try {
        zan::main::CommandDispatcher dispatcher(zan::main::State());
        return dispatcher.Dispatch(command, text1, text2);
    } catch (...) {
        // Nothing may cross into the host; an exhausted heap is a failed call.
        return CString("ERROR");
    }
}

// Renders the payment window into `dir` for `zanpay gallery`; answers the
// number of pictures written.
ZAN_EXPORT int ZanRenderGallery(const char* dir)
{
    using RenderFn = int (*)(const char*);
    auto render = fx::WindowPartFunction<RenderFn>(zan::main::kWindowPart, "ZanWindowRenderGallery");
    return render ? render(dir) : 0;
}

// Renders the pages of the method module `file` (e.g. "ZANcd.dll", found in
// the system directory) inside the payment window, step by step, for
// `zanpay gallery`; answers the number of pictures written.
ZAN_EXPORT int ZanRenderModuleGallery(const char* dir, const char* file)
{
    using RenderFn = int (*)(const char*, const char*);
    auto render = fx::WindowPartFunction<RenderFn>(zan::main::kWindowPart, "ZanWindowRenderModuleGallery");
    return render ? render(dir, file) : 0;
}
