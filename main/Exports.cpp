// The exports of ZANmain.dll.

#include "fx/Export.h"
#include "fx/Resources.h"
#include "main/command/CommandDispatcher.h"
#include "main/res/Resources.h"
#include "main/window/PaymentGallery.h"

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
    if (!dir)
        return 0;
    fx::ModuleGuard guard(zan::main::kResources);
    try {
        return zan::main::RenderPaymentGallery(dir);
    } catch (...) {
        return 0;
    }
}

// Renders the pages of the method module `file` (e.g. "ZANcd.dll", found in
// the system directory) inside the payment window, step by step, for
// `zanpay gallery`; answers the number of pictures written.
ZAN_EXPORT int ZanRenderModuleGallery(const char* dir, const char* file)
{
    if (!dir || !file)
        return 0;
    fx::ModuleGuard guard(zan::main::kResources);
    try {
        return zan::main::RenderModuleGallery(dir, file);
    } catch (...) {
        return 0;
    }
}
