#pragma once
// The input checks every module page makes before it accepts a page: pure
// functions of the text typed, so that they are tested as tables.

#include <string>
#include <string_view>

namespace zan::modkit {

// Only the digits 0-9, and between minLength and maxLength of them.
bool IsDigits(std::string_view text, size_t minLength, size_t maxLength);

// The last digit of `digits` is the check digit of the mod-10 scheme card
// numbers carry (every second digit from the right doubled). False for an
// empty text or anything but digits.
bool LuhnValid(std::string_view digits);

struct YearMonth {
    int year;   // four digits
    int month;  // 1..12
};

// Today's year and month on the buyer's clock.
YearMonth CurrentYearMonth();

// A card's expiry as typed: a two-digit year of this century ("27" is 2027)
// and a month "1".."12" or "01".."12". True when both are well formed and
// the card is still valid in `today`'s month (a card runs to the end of its
// expiry month).
bool ExpiryNotPast(std::string_view year, std::string_view month, YearMonth today);

// A month or year typed as one digit gets its leading zero ("3" -> "03");
// anything else is answered unchanged.
std::string TwoDigits(std::string_view text);

// An amount of won as every page shows it: the digits grouped by three with
// "," ("12000" -> "12,000"). Anything but plain digits is answered unchanged.
std::string GroupedAmount(std::string_view digits);

}  // namespace zan::modkit
