/*
 * Pure checks and formatting for the mobile-phone payment. Typed input is normalized, checked
 * against digit-count and prefix rules, shown with dashes or won grouping, and finally joined into
 * the payment data string. Nothing here keeps state, so each function answers from its arguments
 * alone.
 */
#include "PhoneRules.h"

#include "PhoneTexts.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"

namespace zan::phone {

std::string NormalizePhone(std::string_view typed)
{
    // Only '-' and ' ' are dropped. Any other character, such as a dot or a letter, is kept, so
    // IsPhoneNumber can still reject it.
    std::string digits;
    for (char c : typed)
        if (c != '-' && c != ' ')
            digits += c;
    return digits;
}

bool IsPhoneNumber(std::string_view digits)
{
    return modkit::IsDigits(digits, 10, 11) && digits.substr(0, 2) == "01";
}

std::string FormatPhone(std::string_view digits)
{
    // With fewer than 8 characters the three groups can't be formed, so the text comes back as it
    // was.
    if (digits.size() < 8)
        return std::string(digits);
    // The middle group is whatever lies between the first three and the last four characters. For
    // example, "01012345678" (11) gives "010-1234-5678" and "0111234567" (10) gives
    // "011-123-4567".
    return std::string(digits.substr(0, 3)) + "-" + std::string(digits.substr(3, digits.size() - 7)) + "-" +
           std::string(digits.substr(digits.size() - 4));
}

bool IsCarrier(std::string_view text)
{
    for (const char* carrier : kCarriers)
        if (text == carrier)
            return true;
    return false;
}

bool IsAuthNumber(std::string_view text) { return modkit::IsDigits(text, 4, 8); }

bool IsTransactionId(std::string_view text)
{
    // Exactly 16 characters are required, and hex letters may be upper or lower case.
    if (text.size() != 16)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::optional<std::string> Amount(std::string_view price)
{
    if (!modkit::IsDigits(price, 1, 10))
        return std::nullopt;
    // Leading zeros are stripped, so "00500" gives "500". An all-zero price such as "000" has no
    // non-zero digit and is refused.
    size_t first = price.find_first_not_of('0');
    if (first == std::string_view::npos)
        return std::nullopt;
    return std::string(price.substr(first));
}

std::string FormatWon(std::string_view digits) { return modkit::WonAmount(digits); }

std::string PhonePaymentData(std::string_view phone, std::string_view authNumber, std::string_view carrier,
                             std::string_view transactionId)
{
    return modkit::JoinPaymentData({{"hnumber", std::string(phone)},
                                    {"authnumber", std::string(authNumber)},
                                    {"carrier", std::string(carrier)},
                                    {"tid", std::string(transactionId)}});
}

}  // namespace zan::phone
