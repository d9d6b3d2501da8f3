#include "main/window/PaymentRun.h"

#include "fx/ui/Application.h"
#include "main/window/PaymentWindow.h"

namespace zan::main {

int RunPaymentWindow(const PaymentRun& run)
{
    if (!run.session || !run.merchant)
        return kCancelled;
    fx::EnsureApplication();
    // The window, its pages and its modules are gone when this returns.
    PaymentWindow window(run);
    return window.DoModal() == kPaid ? kPaid : kCancelled;
}

}  // namespace zan::main
