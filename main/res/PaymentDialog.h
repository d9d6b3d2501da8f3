#pragma once
// The payment window's dialog template (ids in main/window/PaymentControls.h).

#include "fx/ui/DialogTemplate.h"

namespace zan::main::res {

extern const fx::DialogTemplate kPaymentDialog;

// A sample method page for the gallery's picture of the host area.
inline constexpr int kSamplePageId = 130;
extern const fx::DialogTemplate kSamplePage;

}  // namespace zan::main::res
