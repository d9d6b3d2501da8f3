/*
 * Turns the request's price into a purse amount and formats won amounts and purse ids for display,
 * keeping no state.
 */
#include "MondexRules.h"

#include <charconv>

#include "MondexTexts.h"
#include "modules/kit/Checks.h"

namespace zan::mondex {

std::optional<uint32_t> Amount(std::string_view price)
{
    if (!modkit::IsDigits(price, 1, 10))
        return std::nullopt;
    uint64_t value = 0;
    // IsDigits has already limited the text to 10 digits, so parsing into 64 bits can't overflow.
    // For example, "9999999999" parses and is then refused by the UINT32_MAX test.
    std::from_chars(price.data(), price.data() + price.size(), value);
    if (value == 0 || value > UINT32_MAX)
        return std::nullopt;
    return uint32_t(value);
}

std::string FormatWon(uint32_t won) { return modkit::WonAmount(std::to_string(won)); }

std::string FormatPurseId(std::string_view id)
{
    std::string out;
    for (size_t i = 0; i < id.size(); ++i) {
        // A dash goes before every fourth character after the first, so "1234567890123456" becomes
        // "1234-5678-9012-3456". A shorter id still gets dashes at each multiple of four.
        if (i > 0 && i % 4 == 0)
            out += '-';
        out += id[i];
    }
    return out;
}

}  // namespace zan::mondex
