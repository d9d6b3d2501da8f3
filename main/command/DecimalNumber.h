#pragma once
// Numbers inside request and result keys and values are read the way the
// platform's atoi reads them: leading blanks skipped, an optional sign, the
// digits up to the first non-digit, no digits giving 0. Values beyond the
// 32-bit range stay at its ends instead of wrapping into a different number.

#include <cstdint>

namespace zan::main {

int32_t ReadDecimal(const char* text);

}  // namespace zan::main
