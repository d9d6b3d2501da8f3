#pragma once
// The receipt's dialog template (ids in crypt/receipt/ReceiptControls.h).

#include "fx/Export.h"
#include "fx/ui/DialogTemplate.h"

namespace zan::receipt::res {

extern const fx::DialogTemplate kReceiptDialog;

}  // namespace zan::receipt::res
