// The card module in the payment window: what the buyer types, what the
// page refuses and why, and what reaches the payment server.
#include <gtest/gtest.h>

#include "CardTexts.h"
#include "ModuleRig.h"
#include "fx/Codepage.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Instalments.h"

namespace zantest {
namespace {

namespace texts = zan::cardmodule::texts;

const std::vector<std::string> kResults = {"paymethod", "encrypted", "sessionkey", "cardcode", "cardquota",
                                           "quotainterest"};
// --auto scripts and zanpay's output are UTF-8; the module's texts CP949.
std::string utf8(std::string_view cp949) { return fx::Cp949ToUtf8(cp949); }

// The list item of a card company, as an --auto line names it.
std::string company(std::string_view code)
{
    for (const auto& c : texts::CardCompanies())
        if (code == c.code)
            return utf8(c.name);
    return "";
}
const std::string kBc = company("11");

// A year two digits long that is `ahead` years from now.
std::string yearFromNow(int ahead) { return std::to_string((zan::modkit::CurrentYearMonth().year + ahead) % 100); }

std::string fillLine(const std::string& number, const std::string& month, const std::string& year,
                     const std::string& company = kBc)
{
    std::string line = "dialog 3100 set 3103=" + number + " set 3104=" + month + " set 3105=" + year;
    if (!company.empty())
        line += " select 3102=" + company;
    return line + "\n";
}

class CardModule : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mod.rig.installStatus, 0) << mod.rig.installOutput; }
    ModuleRig mod{"ZANcd"};
};

TEST_F(CardModule, PaysAndTheServerReadsTheCardData)
{
    const std::string year = yearFromNow(3);
    const std::string autoLines = fillLine("4111 1111 1111 1111", "7", year) + "dialog 129 click 1000\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "Card"}}, .price = "1000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    EXPECT_TRUE(pay.boxes.empty()) << pay.Shown();
    EXPECT_EQ(pay.Result("paymethod"), "Card");
    EXPECT_EQ(pay.Result("cardcode"), "11");
    EXPECT_EQ(pay.Result("cardquota"), "00");
    EXPECT_EQ(pay.Result("quotainterest"), "0");
    auto opened = mod.Open(pay);
    ASSERT_TRUE(opened) << pay.Shown();
    EXPECT_EQ(opened->payMethod, "Card");
    // Blanks between the groups are not part of the number; a one-digit month gets its zero.
    EXPECT_EQ(opened->data, "cardcode=11&cardno=4111111111111111&expyear=" + year +
                                "&expmonth=07&quota=00&quotainterest=0");
}

TEST_F(CardModule, InstalmentsComeFromTheMerchantsList)
{
    const std::string year = yearFromNow(1);
    // Only the companies the merchant names are offered: BC is not among them.
    const std::string autoLines = "dialog 3100 select 3102=" + kBc + "\n"
                                  "dialog 3100 set 3103=5555555555554444 set 3104=12 set 3105=" + year +
                                  " select 3102=" + company("12") + "\n"
                                  "dialog 3100 select 3106=" + utf8(zan::modkit::InstalmentLabel("03", true)) + "\n"
                                  "dump 3100\n"
                                  "dialog 129 click 1000\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "Card"}, {"quotabase", "2:3:6"}, {"nointerest", "yes"},
                             {"cardcodebase", "12:14"}}, .price = "250000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_NE(pay.process.err.find("has no item"), std::string::npos) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    EXPECT_EQ(pay.Result("cardcode"), "12");
    EXPECT_EQ(pay.Result("cardquota"), "03");
    EXPECT_EQ(pay.Result("quotainterest"), "1");
    EXPECT_TRUE(pay.Printed("control: 3100 3101 ve- " + utf8("250,000\xBF\xF8"))) << pay.Shown();
    auto opened = mod.Open(pay);
    ASSERT_TRUE(opened) << pay.Shown();
    EXPECT_EQ(opened->data, "cardcode=12&cardno=5555555555554444&expyear=" + year +
                                "&expmonth=12&quota=03&quotainterest=1");
}

// Each refusal keeps the page: the buyer is told why, corrects the one
// field, and the payment then goes through with what was corrected.
struct Refusal {
    const char* name;
    std::string firstTry;  // the --auto line of the refused page
    const char* message;
};
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

std::vector<Refusal> Refusals()
{
    const std::string year = yearFromNow(2);
    const std::string now = zan::modkit::CurrentYearMonth().month == 1 ? "" : yearFromNow(0);
    std::vector<Refusal> cases = {
        {"CheckDigit", fillLine("4111111111111112", "12", year), texts::kNumberCheck},
        {"SwappedDigits", fillLine("4111111111111121", "12", year), texts::kNumberCheck},
        {"TooShort", fillLine("411111111111", "12", year), texts::kNumberDigits},
        {"Letters", fillLine("4111a11111111111", "12", year), texts::kNumberDigits},
        {"NoCompany", fillLine("4111111111111111", "12", year, ""), texts::kChooseCompany},
        {"MonthThirteen", fillLine("4111111111111111", "13", year), texts::kExpiryFormat},
        {"YearOneDigit", fillLine("4111111111111111", "12", "9"), texts::kExpiryFormat},
        {"LastYear", fillLine("4111111111111111", "12", yearFromNow(-1)), texts::kExpiryPast},
    };
    if (!now.empty())  // in January no earlier month of this year exists
        cases.push_back({"LastMonth",
                         fillLine("4111111111111111", std::to_string(zan::modkit::CurrentYearMonth().month - 1), now),
                         texts::kExpiryPast});
    return cases;
}

class CardRefusal : public CardModule, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CardRefusal, TellsWhyAndKeepsThePage)
{
    const Refusal& c = GetParam();
    const std::string autoLines = c.firstTry + "dialog 129 click 1000\nmsgbox OK\n" +
                                  fillLine("4111111111111111", "12", yearFromNow(2)) + "dialog 129 click 1000\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "Card"}}, .price = "1000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    ASSERT_EQ(pay.boxes.size(), 1u) << pay.Shown();
    EXPECT_EQ(pay.boxes[0], utf8(c.message)) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    // One page all along: the refusal made no new one.
    EXPECT_EQ(pay.TimesShown("3100"), 1u) << pay.Shown();
    auto opened = mod.Open(pay);
    ASSERT_TRUE(opened) << pay.Shown();
    EXPECT_NE(opened->data.find("cardno=4111111111111111&"), std::string::npos) << opened->data;
}

INSTANTIATE_TEST_SUITE_P(Card, CardRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardModule, RefusedAndCancelledLeavesNoPayment)
{
    const std::string autoLines = fillLine("4111111111111112", "12", yearFromNow(2)) +
                                  "dialog 129 click 1000\nmsgbox OK\ndialog 129 click 1014\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "Card"}}, .price = "1000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_EQ(pay.reply, "ERROR") << pay.Shown();
    // Nothing of the refused card was written.
    EXPECT_EQ(pay.Result("cardcode"), "");
    EXPECT_EQ(pay.Result("encrypted"), "");
    EXPECT_EQ(pay.Result("sessionkey"), "");
    EXPECT_EQ(mod.rig.RequestsFor(kCertPath), 0u);
}

}  // namespace
}  // namespace zantest
