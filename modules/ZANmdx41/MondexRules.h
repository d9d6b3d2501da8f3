#pragma once
// The Mondex payment's rules, as pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zan::mondex {

// The request's price as won the purse can pay: 1 to 4294967295.
std::optional<uint32_t> Amount(std::string_view price);
// "50,000원".
std::string FormatWon(uint32_t won);
// The purse id as shown: four groups of four digits.
std::string FormatPurseId(std::string_view id);
// The payment data a Mondex payment carries to the cipher step.
inline constexpr const char kPaymentData[] = "Mondex Payment";

}  // namespace zan::mondex
