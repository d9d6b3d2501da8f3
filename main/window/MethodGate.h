#pragma once
// The gate every activation of a payment method passes, by a button press or
// the window's first selection. It decides only: the window runs the steps
// it answers (refresh the button looks, show the message) in their order,
// and switches to the method only on a pass. Refusals leave the window as
// it was.

#include <vector>

#include "fx/CString.h"
#include "fx/WinTypes.h"
#include "main/window/MethodTable.h"

namespace zan::main {

enum class GateOutcome {
    Pass,
    Ignored,  // silently: a download runs, or the number names no payment method
    Refused,
};

enum class GateStep {
    RefreshLook,  // the window's RefreshMethodLook for the method asked for
    ShowMessage,  // the answer's message box
};

struct GateMessage {
    CString text;
    const char* caption = nullptr;  // nullptr: the library's own caption
    unsigned style = fx::MB_OK;
    bool ownedByWindow = false;     // the payment window owns the box
};

struct GateAnswer {
    GateOutcome outcome = GateOutcome::Pass;
    std::vector<GateStep> steps;  // in the order the window runs them
    GateMessage message;
};

// What the gate reads; it keeps no state of its own.
struct GateFacts {
    bool busy = false;         // a download runs
    bool loopPay = false;      // the payment is a multiple payment
    CString forcedMethod;      // PaySession.goPayMethod
    CString acceptText;        // PaySession.acceptMethod
    // The merchant's method list after pruning, in any case: the gate
    // compares a lower-case copy and leaves the stored list as it is, since
    // only the prune, which runs before any gate, reads its case.
    CString methodList;
    MethodNumber startMethod = method::None;  // the method the window started with
};

// Four tests in order: download busy, multiple payment, forced method,
// contract. The first that refuses ends the activation.
GateAnswer MethodGate(MethodNumber number, const GateFacts& facts);

// The name the forced-method refusal shows for a forced code (lower case):
// the display name of the first method that accepts the code, empty for any
// code no method accepts.
const char* ForcedMethodName(const CString& lowerForcedCode);

}  // namespace zan::main
