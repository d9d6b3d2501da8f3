#pragma once
// Netimoney's input checks and the split of the price between points and
// cyber money: pure functions, tested as tables.

#include <optional>
#include <string>
#include <string_view>

namespace zan::neti {

bool CardNumberValid(std::string_view number);  // 16 digits
bool PasswordValid(std::string_view password);  // 4 to 8 digits

struct PriceSplit {
    std::string points;  // "price1" of the payment data
    std::string money;   // "price2": what the Netimoney card pays
};
// The points typed (empty means 0) against the price: nothing when the
// points are not digits or exceed the price. A price that is not a number
// of digits admits no points, and its money part stays as the price text.
std::optional<PriceSplit> SplitPrice(std::string_view price, std::string_view pointsTyped);

}  // namespace zan::neti
