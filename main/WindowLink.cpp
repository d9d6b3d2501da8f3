// In ZANmain.dll the payment window is the window part's: this definition
// stands for the one of main/window/PaymentRun.cpp (which the tests and the
// window part link), so that the library itself links no window code.
#include "main/window/PaymentRun.h"

#include "fx/WindowPart.h"

namespace zan::main {

int RunPaymentWindow(const PaymentRun& run)
{
    using RunFn = int (*)(const PaymentRun*);
    auto runWindow = fx::WindowPartFunction<RunFn>(kWindowPart, "ZanWindowRunPayment");
    return runWindow ? runWindow(&run) : kCancelled;
}

}  // namespace zan::main
