// ZANmain's window part (ZANmain-window.so): the payment window of command 4
// and the gallery's pictures. ZANmain.dll loads it the first time one of
// them is needed. Every entry runs with the library's own resources and lets
// no exception out.
#include "fx/Export.h"
#include "fx/Resources.h"
#include "main/res/Resources.h"
#include "main/window/PaymentGallery.h"
#include "main/window/PaymentRun.h"

ZAN_EXPORT int ZanWindowRunPayment(const zan::main::PaymentRun* run)
{
    fx::ModuleGuard guard(zan::main::kResources);
    try {
        return zan::main::RunPaymentWindow(*run);
    } catch (...) {
        return 0;
    }
}

ZAN_EXPORT int ZanWindowRenderGallery(const char* dir)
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

ZAN_EXPORT int ZanWindowRenderModuleGallery(const char* dir, const char* file)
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
