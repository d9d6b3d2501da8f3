// The page checks as tables: what passes and, beside each, the near miss
// that must not.
#include <gtest/gtest.h>

#include "modules/kit/Checks.h"
#include "modules/kit/Instalments.h"

using namespace zan::modkit;

// Length bounds are inclusive at both ends, and the empty text passes only when min is 0. A sign,
// a space, a letter or a non-ASCII byte fails.
TEST(ModkitChecks, DigitsWithinLengthBounds)
{
    struct Case {
        const char* text;
        size_t min, max;
        bool ok;
    };
    const Case cases[] = {
        {"1234", 4, 4, true},        {"123", 4, 4, false},      {"12345", 4, 4, false},
        {"0000000000", 10, 14, true}, {"12345678901234", 10, 14, true}, {"123456789012345", 10, 14, false},
        {"12a4", 4, 4, false},        {"12 4", 4, 4, false},     {"-123", 4, 4, false},
        {"", 0, 4, true},             {"", 1, 4, false},         {"\xB0\xA1", 2, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDigits(c.text, c.min, c.max), c.ok) << '"' << c.text << "\" " << c.min << ".." << c.max;
}

// For 79927398713, the undoubled digits from the right sum to 42. The doubled ones (1, 8, 3, 2, 9)
// become 2, 16→7, 6, 4, 18→9, summing to 28. 70 ends in 0, so it passes; a last digit 0 gives 67
// and fails.
TEST(ModkitChecks, LuhnCheckDigit)
{
    struct Case {
        const char* digits;
        bool ok;
    };
    const Case cases[] = {
        {"4111111111111111", true},  {"4111111111111112", false},  // last digit off by one
        {"5555555555554444", true},  {"5555555555554445", false},
        {"378282246310005", true},   {"378282246310006", false},   // fifteen digits: doubling starts from the right
        {"79927398713", true},       {"79927398710", false},
        {"4111111111111121", false},                                // two digits swapped
        {"0", true},                 {"", false},
        {"4111-1111-1111-1111", false}, {"41111111111111 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuhnValid(c.digits), c.ok) << c.digits;
}

// With today fixed at May 2026, a card is good through the end of its month: 26/05 passes and
// 26/04 fails. The year must be exactly two digits and the month one or two. 99 passing and 00
// failing fit a year of 2000 plus the two digits.
TEST(ModkitChecks, ExpiryRunsToTheEndOfItsMonth)
{
    const YearMonth today{2026, 5};
    struct Case {
        const char* year;
        const char* month;
        bool ok;
    };
    const Case cases[] = {
        {"26", "05", true},  {"26", "5", true},   {"26", "04", false}, {"26", "12", true},
        {"25", "12", false}, {"27", "01", true},  {"99", "12", true},  {"00", "01", false},
        {"26", "13", false}, {"26", "00", false}, {"26", "", false},   {"6", "06", false},
        {"2026", "06", false}, {"2a", "06", false}, {"26", "1a", false}, {"26", "123", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryNotPast(c.year, c.month, today), c.ok) << c.year << "/" << c.month;
}

// The value comes from the clock, so only its range can be checked.
TEST(ModkitChecks, CurrentYearMonthIsPlausible)
{
    YearMonth now = CurrentYearMonth();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

// Only a single digit is padded; a single letter, the empty text and longer texts come back
// unchanged.
TEST(ModkitChecks, TwoDigitsPadsOneDigitOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"3", "03"}, {"0", "00"}, {"12", "12"}, {"", ""}, {"a", "a"}, {"123", "123"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TwoDigits(in), out) << in;
}

// Commas go every three digits from the right, and only into texts made wholly of digits. Grouped,
// signed or spaced input comes back as it was.
TEST(ModkitChecks, GroupedAmountGroupsPlainDigitsOnly)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"0", "0"},          {"999", "999"},           {"1000", "1,000"},     {"12000", "12,000"},
        {"100000", "100,000"}, {"4294967295", "4,294,967,295"}, {"", ""},      {"12,000", "12,000"},
        {"-1000", "-1000"},  {"10 000", "10 000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zan::modkit::GroupedAmount(c.in), c.out) << c.in;
}

// The list always starts with "00", the lump sum. Then come the listed months that fall within
// 2..36, each padded to two digits and given once. Colons and commas both separate, spaces are
// trimmed, and anything non-numeric or out of range is dropped.
TEST(ModkitInstalments, MonthsOfTheMerchantsList)
{
    using Months = std::vector<std::string>;
    const std::pair<const char*, Months> cases[] = {
        {"", {"00"}},
        {"2:3:6:12", {"00", "02", "03", "06", "12"}},
        {"3,6", {"00", "03", "06"}},
        {" 3 : 06 :12", {"00", "03", "06", "12"}},
        {"3:3:03", {"00", "03"}},                 // once each
        {"0:1:00:37:99:36", {"00", "36"}},        // lump sum is not an instalment; 2..36 only
        {"a:-3:3x:12", {"00", "12"}},
        {"123:4", {"00", "04"}},
        {":::", {"00"}},
    };
    for (const auto& [base, months] : cases)
        EXPECT_EQ(InstalmentMonths(base), months) << base;
}

// Interest is "1" only for a real instalment with noInterest set. The label for 12 months with
// noInterest carries a suffix that the 3-month label without it lacks.
TEST(ModkitInstalments, InterestFlagAndLabel)
{
    struct Case {
        const char* months;
        bool noInterest;
        const char* interest;
        const char* label;  // CP949
    };
    const Case cases[] = {
        {"00", false, "0", "\xC0\xCF\xBD\xC3\xBA\xD2"},
        {"00", true, "0", "\xC0\xCF\xBD\xC3\xBA\xD2"},  // lump sum carries no interest either way
        {"03", false, "0", "3\xB0\xB3\xBF\xF9"},
        {"12", true, "1", "12\xB0\xB3\xBF\xF9 (\xB9\xAB\xC0\xCC\xC0\xDA)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotaInterest(c.months, c.noInterest), c.interest) << c.months;
        EXPECT_EQ(InstalmentLabel(c.months, c.noInterest), c.label) << c.months;
    }
}
