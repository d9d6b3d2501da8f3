/*
 * Implements the pure checks and formatters that module pages use: digit-string tests, the Luhn
 * check, the expiry test against the local clock, zero padding and grouping by thousands.
 */
#include "modules/kit/Checks.h"

#include <algorithm>
#include <ctime>

namespace zan::modkit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of one or two digits; -1 for anything else.
int smallNumber(std::string_view text)
{
    // Rejects empty text, more than two characters or any non-digit.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), isDigit))
        return -1;
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace

bool IsDigits(std::string_view text, size_t minLength, size_t maxLength)
{
    return text.size() >= minLength && text.size() <= maxLength && std::all_of(text.begin(), text.end(), isDigit);
}

bool LuhnValid(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return false;
    int sum = 0;
    bool doubled = false;
    // Walks from the right, doubling every second digit. For "79927398713" the sum is 70, so the
    // number is valid.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int d = *it - '0';
        if (doubled) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

YearMonth CurrentYearMonth()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, hence the two adjustments.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1};
}

bool ExpiryNotPast(std::string_view year, std::string_view month, YearMonth today)
{
    // The year must have exactly two characters, while the month may have one or two.
    if (year.size() != 2)
        return false;
    int yy = smallNumber(year);
    int mm = smallNumber(month);
    if (yy < 0 || mm < 1 || mm > 12)
        return false;
    // For year "27" and month "3" with today 2027/4, the years match and 3 < 4, so the card has
    // expired.
    int fullYear = 2000 + yy;
    return fullYear > today.year || (fullYear == today.year && mm >= today.month);
}

std::string TwoDigits(std::string_view text)
{
    if (text.size() == 1 && isDigit(text[0]))
        return "0" + std::string(text);
    return std::string(text);
}

std::string GroupedAmount(std::string_view digits)
{
    // A maximum equal to the text's own size leaves only the tests for non-empty text and digits.
    if (!IsDigits(digits, 1, digits.size()))
        return std::string(digits);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For "1234567" (7 digits), commas go before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace zan::modkit
