#pragma once
// The hand-over of command 4 to the payment window: the records of the open
// payment and, for a multiple payment, its count and items. The window runs
// modally and answers its dialog result (1 when the buyer paid, OK).

#include <cstdint>

#include "zan/Records.h"

namespace zan::main {

class LoopPayList;

struct PaymentRun {
    PaySession* session = nullptr;
    MerchantInfo* merchant = nullptr;
    int32_t loopPayFlag = 0;
    int32_t loopPayCount = 0;              // only when loopPayFlag is set
    LoopPayList* loopPayList = nullptr;    // only when loopPayFlag is set
};

// The window's dialog results.
inline constexpr int kPaid = 1;
inline constexpr int kCancelled = 2;

int RunPaymentWindow(const PaymentRun& run);

// ZANmain's window part, beside the runtime: the payment window and the
// gallery, loaded by ZANmain.dll at the first command 4 or picture.
inline constexpr char kWindowPart[] = "ZANmain-window.so";

}  // namespace zan::main
