#pragma once
// The electronic purse the smart-card library simulates: one card, kept as
// a small text file in the machine's Windows directory
// (<root>/windows/mondex-purse.ini), one `key=value` line each:
//
//     # electronic purse of the smart-card simulation
//     id=8201000012345678      16 digits
//     balance=50000            won, 0 to 4294967295
//     counter=0                debits made so far, 0 to 4294967295
//     pin=1234                 4 digits
//
// Lines starting with '#' and empty lines are ignored; every key must occur
// exactly once and nothing else may. A file that does not read this way is
// a damaged card: it is reported, never repaired or overwritten, so that a
// balance is never lost by a guess.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zan::purse {

struct Purse {
    std::string id;         // 16 digits
    uint32_t balance = 0;   // won
    uint32_t counter = 0;   // debits made so far
    std::string pin;        // 4 digits

    bool operator==(const Purse&) const = default;
};

inline constexpr size_t kIdLength = 16;
inline constexpr size_t kPinLength = 4;

// The purse a machine gets when it has none yet.
Purse DemoPurse();

// The purse in `text`, or nothing when the text is not a well-formed purse.
std::optional<Purse> ParsePurse(std::string_view text);
// The file text of `purse` (ParsePurse reads it back unchanged).
std::string FormatPurse(const Purse& purse);

// True when `text` is exactly `length` ASCII digits.
bool IsDigits(std::string_view text, size_t length);

// <root>/windows/mondex-purse.ini of the current machine root.
std::string PurseFilePath();

// Reading and writing the card's file. Loading creates the demo purse when
// the file is absent; a damaged file answers nothing and stays as it is.
// Storing replaces the file in one step (written beside it, then renamed),
// so a crash leaves either the old purse or the new one.
std::optional<Purse> LoadOrCreatePurse(const std::string& path);
bool StorePurse(const std::string& path, const Purse& purse);

}  // namespace zan::purse
