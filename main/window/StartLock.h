#pragma once
// The first time the payment window restores its button looks, while no
// method is current yet, it notes the method it started with and, when the
// merchant enforces its settings (option flag 1), locks the buyer to the
// forced method by disabling every other method button.

#include <cstdint>
#include <vector>

#include "fx/CString.h"
#include "main/window/MethodTable.h"

namespace zan::main {

struct StartLock {
    MethodNumber startMethod = method::Card;
    std::vector<ButtonState> disabled;  // the other eight buttons, or none
};

StartLock StartLockFor(const CString& forcedMethod, int32_t optionFlag);

}  // namespace zan::main
