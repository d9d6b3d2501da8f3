#pragma once
// The payment window's dialog template (ids in main/window/PaymentControls.h).

#include "fx/ui/DialogTemplate.h"

namespace zanmain::res {

extern const fx::DialogTemplate kPaymentDialog;

}  // namespace zanmain::res
