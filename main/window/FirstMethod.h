#pragma once
// The method the payment window activates by itself once it has opened: the
// one the forced method names, the card method otherwise. It then goes
// through the gate like a button press, so a method the merchant has not
// contracted is refused and the window waits for the buyer's choice.

#include "fx/CString.h"
#include "main/window/MethodTable.h"

namespace zan::main {

// forcedMethod is PaySession.goPayMethod, in any case; cyberMoneyKind is
// PaySession.cyberMoneyKind, "40" when an earlier window on the same payment
// loaded the securities account.
MethodNumber FirstMethod(const CString& forcedMethod, const CString& cyberMoneyKind);

}  // namespace zan::main
