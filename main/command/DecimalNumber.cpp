/*
 * Parses a leading decimal integer the way atoi does, but holds the result at the ends of the
 * 32-bit range instead of wrapping.
 */
#include "main/command/DecimalNumber.h"

#include <limits>

namespace zan::main {

int32_t ReadDecimal(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The negative limit is one larger than the positive one, so "-2147483648" reads exactly, and
    // "-3000000000" stops at 2147483648 and negates to the int32 minimum.
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace zan::main
