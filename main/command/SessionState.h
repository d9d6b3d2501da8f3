#pragma once
// What survives between MInterface calls: the records of the open payment
// and the multiple-payment data. The loop-pay flag, count and list are not
// part of one payment: only the "looppay" keys set them, and a later
// payment in the same loaded library still sees them.

#include <cstdint>
#include <memory>

#include "main/command/LoopPayList.h"
#include "zan/Records.h"

namespace zan::main {

struct SessionState {
    int32_t openFlag = 0;
    std::unique_ptr<PaySession> session;
    std::unique_ptr<BuyerInfo> buyer;
    std::unique_ptr<MerchantInfo> merchant;
    int32_t loopPayFlag = 0;
    int32_t loopPayCount = 0;
    LoopPayList loopPayList;
};

// The one state of the loaded library.
SessionState& State();

}  // namespace zan::main
