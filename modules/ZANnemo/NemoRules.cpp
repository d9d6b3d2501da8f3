/*
 * Checks a Nemo id by its digit count and "01" prefix and a password by its digit count, and
 * formats an id into dashed groups. No state is kept.
 */
#include "NemoRules.h"

#include "modules/kit/Checks.h"

namespace zan::nemo {

bool NemoIdValid(std::string_view id) { return modkit::IsDigits(id, 10, 11) && id.substr(0, 2) == "01"; }

bool PasswordValid(std::string_view password) { return modkit::IsDigits(password, 4, 8); }

std::string FormattedNemoId(std::string_view id)
{
    if (id.size() < 8)
        return std::string(id);
    // A 10-digit id keeps three digits in the middle: "0101234567" gives "010-123-4567".
    return std::string(id.substr(0, 3)) + "-" + std::string(id.substr(3, id.size() - 7)) + "-" +
           std::string(id.substr(id.size() - 4));
}

}  // namespace zan::nemo
