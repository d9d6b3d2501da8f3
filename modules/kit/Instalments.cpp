/*
 * Turns a quota list into the instalment choices a card page offers, and labels each choice. The
 * list always starts with lump sum "00", followed by distinct two-digit month counts from 2 to 36
 * in input order. QuotaInterest gives the interest-free flag for a chosen count.
 */
#include "modules/kit/Instalments.h"

#include <algorithm>
#include <cstdio>

#include "modules/kit/Checks.h"
#include "modules/kit/KitTexts.h"

namespace zan::modkit {

namespace {

constexpr int kFewestMonths = 2;
constexpr int kMostMonths = 36;

}  // namespace

std::vector<std::string> InstalmentMonths(std::string_view quotaBase)
{
    // Lump sum comes first, so even empty or unusable input offers one choice.
    std::vector<std::string> months{"00"};
    while (!quotaBase.empty()) {
        // Items may be separated by ":" or ",", and the two may be mixed.
        size_t end = quotaBase.find_first_of(":,");
        std::string_view item = quotaBase.substr(0, end);
        quotaBase = end == std::string_view::npos ? std::string_view() : quotaBase.substr(end + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        // "2:3, 12,3,40,x" gives {"00","02","03","12"}. The second 3 is a duplicate, 40 is out of
        // range, and "x" is not digits.
        if (!IsDigits(item, 1, 2))
            continue;
        int n = (item.size() == 2 ? (item[0] - '0') * 10 : 0) + (item.back() - '0');
        if (n < kFewestMonths || n > kMostMonths)
            continue;
        char two[3];
        std::snprintf(two, sizeof two, "%02d", n);
        // Counts are compared after zero padding, so "3" and "03" count as the same choice.
        if (std::find(months.begin(), months.end(), two) == months.end())
            months.emplace_back(two);
    }
    return months;
}

std::string QuotaInterest(std::string_view months, bool noInterest)
{
    // Lump sum is never marked interest free, whatever the flag says.
    return noInterest && months != "00" ? "1" : "0";
}

std::string InstalmentLabel(std::string_view months, bool noInterest)
{
    // Empty text is labelled as lump sum too.
    if (months == "00" || months.empty())
        return texts::kLumpSum;
    int n = 0;
    // The text is assumed to be digits, as InstalmentMonths produces it; "03" gives 3.
    for (char c : months)
        n = n * 10 + (c - '0');
    char label[64];
    std::snprintf(label, sizeof label, texts::kMonthsFormat, n);
    std::string text = label;
    if (noInterest)
        text += texts::kInterestFree;
    return text;
}

}  // namespace zan::modkit
