#pragma once
// Command 3: one result value for the host to post to the merchant. Keys are
// case-sensitive; a key in no row, or an indexed key that reaches no item of
// the multiple payment, has no value (the command replies "ERROR").

#include <optional>

#include "fx/CString.h"
#include "main/command/SessionState.h"

namespace zan::main {

// The value under `key`; nothing for an unknown key, an indexed key without
// its item, or a record key while no records exist.
std::optional<CString> ReadResult(const SessionState& state, const CString& key);

}  // namespace zan::main
