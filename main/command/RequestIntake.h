#pragma once
// Command 2: one request parameter of the merchant, stored where the payment
// window and the method modules look for it. Keys are case-sensitive; the
// first matching row wins; a key that matches nothing is ignored.

#include "fx/CString.h"
#include "main/command/SessionState.h"

namespace zan::main {

// Stores `value` under `key`. The records of `state` must exist.
void StoreRequestParameter(SessionState& state, const CString& key, const CString& value);

}  // namespace zan::main
