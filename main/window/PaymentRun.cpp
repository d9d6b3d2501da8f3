#include "main/window/PaymentRun.h"

namespace zan::main {

// The payment window is not part of this build yet: no payment can be made,
// so the run ends as a cancelled window would.
int RunPaymentWindow(const PaymentRun&) { return 2; }

}  // namespace zan::main
