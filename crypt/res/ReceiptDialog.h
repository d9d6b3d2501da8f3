#pragma once
// The receipt's dialog template (ids in crypt/receipt/ReceiptControls.h).

#include "fx/Export.h"
#include "fx/ui/DialogTemplate.h"

namespace zan::crypt::receipt::res {

extern const fx::DialogTemplate kReceiptDialog;

}  // namespace zan::crypt::receipt::res
