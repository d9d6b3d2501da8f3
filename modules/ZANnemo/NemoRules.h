#pragma once
// Nemo's input checks and how a Nemo id is shown: pure functions, tested as tables.

#include <string>
#include <string_view>

namespace zan::nemo {

// A Nemo id is the buyer's mobile number: 10 or 11 digits starting "01".
bool NemoIdValid(std::string_view id);
bool PasswordValid(std::string_view password);  // 4 to 8 digits
// "010-1234-5678": the first three digits, the middle and the last four, as
// the receipt shows it; a text shorter than 8 bytes is answered unchanged.
std::string FormattedNemoId(std::string_view id);

}  // namespace zan::nemo
