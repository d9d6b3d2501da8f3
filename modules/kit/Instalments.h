#pragma once
// The instalment choices of a card payment, from the merchant's request:
// "quotabase" lists the months the merchant offers, separated by ":" (or
// ","), e.g. "2:3:6:12"; "nointerest" "yes" makes them interest-free. Lump
// sum ("00") is always offered, first.

#include <string>
#include <string_view>
#include <vector>

namespace zan::modkit {

// Two-digit months in the order offered: "00" first, then each month of
// 2..36 the list names, once. Anything else in the list is skipped.
std::vector<std::string> InstalmentMonths(std::string_view quotaBase);

// The interest flag of a choice: "1" for instalments (not lump sum) when the
// merchant pays the interest, else "0".
std::string QuotaInterest(std::string_view months, bool noInterest);

// The label of a choice in a page's list (CP949): "일시불" or "3개월",
// with " (무이자)" for an interest-free instalment.
std::string InstalmentLabel(std::string_view months, bool noInterest);

}  // namespace zan::modkit
