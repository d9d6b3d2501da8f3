/*
 * Checks Netimoney card input by digit counts and splits a price between points and card money.
 * Both amounts are parsed into unsigned 64-bit numbers, and each part is written back in decimal.
 */
#include "NetiRules.h"

#include "modules/kit/Checks.h"

namespace zan::neti {

namespace {

// Up to 15 digits: far below what an unsigned 64-bit number holds.
constexpr size_t kMaxAmountDigits = 15;

// Empty text, any non-digit or more than 15 characters gives nothing, so std::stoull never sees
// text it cannot parse.
std::optional<unsigned long long> amount(std::string_view digits)
{
    if (!modkit::IsDigits(digits, 1, kMaxAmountDigits))
        return std::nullopt;
    return std::stoull(std::string(digits));
}

}  // namespace

bool CardNumberValid(std::string_view number) { return modkit::IsDigits(number, 16, 16); }

bool PasswordValid(std::string_view password) { return modkit::IsDigits(password, 4, 8); }

std::optional<PriceSplit> SplitPrice(std::string_view price, std::string_view pointsTyped)
{
    // An untouched points field counts as "0", so the card pays the whole price.
    const std::optional<unsigned long long> points = amount(pointsTyped.empty() ? "0" : pointsTyped);
    if (!points)
        return std::nullopt;
    const std::optional<unsigned long long> total = amount(price);
    if (!total)
        return *points == 0 ? std::optional<PriceSplit>(PriceSplit{"0", std::string(price)}) : std::nullopt;
    if (*points > *total)
        return std::nullopt;
    // Leading zeros drop out: price "05000" with points "1200" gives {"1200", "3800"}.
    return PriceSplit{std::to_string(*points), std::to_string(*total - *points)};
}

}  // namespace zan::neti
