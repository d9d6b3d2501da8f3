#pragma once
// The mobile-phone payment's rules, as pure functions of what the buyer
// typed and what the phone service answered.

#include <optional>
#include <string>
#include <string_view>

namespace zan::phone {

// The number as typed, without the "-" and spaces people put in it.
std::string NormalizePhone(std::string_view typed);
// 10 or 11 digits starting with "01", as the phone companies number phones.
bool IsPhoneNumber(std::string_view digits);
// "010-1234-5678" / "011-123-4567": the first three digits, the middle, the last four.
std::string FormatPhone(std::string_view digits);

// The carriers a phone payment may go through, in the order they are offered.
inline constexpr const char* kCarriers[] = {"SKT", "KTF", "LGT"};
bool IsCarrier(std::string_view text);

// The number the ARS call tells: 4 to 8 digits.
bool IsAuthNumber(std::string_view text);
// The service's transaction id: 16 hexadecimal digits.
bool IsTransactionId(std::string_view text);

// The amount of the request ("price") when it is a whole number of won
// (1 to 10 digits, not 0): the digits without leading zeros.
std::optional<std::string> Amount(std::string_view price);
// "12,345원".
std::string FormatWon(std::string_view digits);

// What the module leaves in "encrypted": the phone number and the
// authorisation number the receipt shows, the carrier and the service's id
// of the payment.
std::string PhonePaymentData(std::string_view phone, std::string_view authNumber, std::string_view carrier,
                             std::string_view transactionId);

}  // namespace zan::phone
