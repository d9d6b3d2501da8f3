// ZANneti.dll through the real payment window: its two pages to a payment
// whose data the server decrypts unchanged ("cardcode" 00), and the checks
// that keep each page. Its rules as a table beside.
#include <gtest/gtest.h>

#include "ModuleRig.h"
#include "NetiUtf8Texts.h"
#include "modules/ZANneti/NetiRules.h"

namespace zantest {
namespace {

// Builds the line the rig keeps in msgboxes for a refusal: the box text, a tab, then the Netimoney
// caption. ModuleRig::Pay stores everything after "msgbox: ", so both halves must match.
std::string Refused(const char* text) { return std::string(text) + "\t" + neti::kCaption; }

// Auto-lines for the first page: a sixteen-digit card number in 3511 and a four-digit password in
// 3512, then 1013 on the main window 129 to go on. Each run that reaches the second page starts
// with these lines.
const std::string kCardPage = "dialog 3500 set 3511=1234567812345678 set 3512=4321\ndialog 129 click 1013\n";

// gtest builds a new fixture for each parameter, so each case gets its own rig with ZANneti
// installed.
class Netimoney : public ::testing::TestWithParam<MethodCase> {
protected:
    ModuleRig rig{"ZANneti"};
};

TEST_P(Netimoney, PagesThroughTheWindow) { ExpectMethodCase(rig, GetParam()); }

// In the paying cases price1 is the points and price2 the rest: 300 points give 300 and 700, and
// empty points give 0 and 1000. The refused cases click 1014 after the message box to leave. Their
// empty data sends ExpectMethodCase down its ERROR path. The last argument names each instance
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Runs, Netimoney,
    ::testing::Values(
        MethodCase{"PaysWithPointsAndMoney", "neti", kCardPage + "dialog 3501 set 3522=300\ndialog 129 click 1000\n",
                   {"3500", "3501"}, {}, "ZANcard", "00", "ZANcard",
                   "price1=300&price2=700&cardnumber=1234567812345678&passwd=4321"},
        MethodCase{"PaysAllInMoneyWhenNoPointsAreTyped", "neti", kCardPage + "dialog 3501 set 3522=\ndialog 129 click 1000\n",
                   {"3500", "3501"}, {}, "ZANcard", "00", "ZANcard",
                   "price1=0&price2=1000&cardnumber=1234567812345678&passwd=4321"},
        MethodCase{"ShortCardNumberKeepsTheFirstPage", "neti",
                   "dialog 3500 set 3511=123456781234567 set 3512=4321\ndialog 129 click 1013\nmsgbox\n"
                   "dialog 129 click 1014\n",
                   {"3500"}, {Refused(neti::kBadCardNumber)}, "ZANcard", "00", "", ""},
        MethodCase{"LetterInThePasswordKeepsTheFirstPage", "neti",
                   "dialog 3500 set 3511=1234567812345678 set 3512=43a1\ndialog 129 click 1013\nmsgbox\n"
                   "dialog 129 click 1014\n",
                   {"3500"}, {Refused(neti::kBadPassword)}, "ZANcard", "00", "", ""},
        MethodCase{"PointsOverThePriceKeepTheSecondPage", "neti",
                   kCardPage + "dialog 3501 set 3522=1001\ndialog 129 click 1000\nmsgbox\ndialog 129 click 1014\n",
                   {"3500", "3501"}, {Refused(neti::kBadPoints)}, "ZANcard", "00", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// SplitPrice works on strings. Points are trimmed of leading zeros ("0300" gives 300) and empty
// points count as 0. A non-numeric price passes through as the money only when no points are used:
// "abc" with 1 point fails.
TEST(NetiRules, PriceSplitAndChecks)
{
    // One row: price and points in, whether a split is expected, and the points and money strings
    // it should hold.
    const struct {
        const char* price;
        const char* points;
        bool ok;
        const char* pointsOut;
        const char* moneyOut;
    } cases[] = {
        {"1000", "300", true, "300", "700"},   {"1000", "", true, "0", "1000"},
        {"1000", "1000", true, "1000", "0"},   {"1000", "0300", true, "300", "700"},
        {"1000", "1001", false, "", ""},       {"1000", "-1", false, "", ""},
        {"1000", "3 0", false, "", ""},        {"1000", "9999999999999999", false, "", ""},
        {"abc", "0", true, "0", "abc"},        {"abc", "1", false, "", ""},
        {"", "", true, "0", ""},
    };
    for (const auto& c : cases) {
        const auto split = zan::neti::SplitPrice(c.price, c.points);
        // ASSERT ends the whole test at the first row whose success differs; the streamed price
        // and points name that row.
        ASSERT_EQ(split.has_value(), c.ok) << c.price << " / " << c.points;
        if (split) {
            EXPECT_EQ(split->points, c.pointsOut);
            EXPECT_EQ(split->money, c.moneyOut);
        }
    }
    // Card numbers must be exactly sixteen digits: seventeen digits fail, and so does a letter in
    // the last place.
    EXPECT_TRUE(zan::neti::CardNumberValid("1234567812345678"));
    EXPECT_FALSE(zan::neti::CardNumberValid("12345678123456789"));
    EXPECT_FALSE(zan::neti::CardNumberValid("123456781234567x"));
    // Passwords are four to eight digits, both ends inclusive.
    EXPECT_TRUE(zan::neti::PasswordValid("1234"));
    EXPECT_TRUE(zan::neti::PasswordValid("12345678"));
    EXPECT_FALSE(zan::neti::PasswordValid("123"));
    EXPECT_FALSE(zan::neti::PasswordValid("123456789"));
}

}  // namespace
}  // namespace zantest
