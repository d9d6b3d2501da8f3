// The OK Cashbag module in the payment window: what the payment server
// reads for points alone, for points with a card paying the rest, and for
// points collected beside a card payment.
#include <gtest/gtest.h>

#include "CardTexts.h"
#include "ModuleRig.h"
#include "PointTexts.h"
#include "fx/Codepage.h"
#include "modules/kit/Checks.h"

namespace zantest {
namespace {

namespace texts = zan::pointmodule::texts;

// The result keys queried after the payment; ModuleRig::Pay maps each to its reply in this order.
const std::vector<std::string> kResults = {"paymethod", "encrypted", "sessionkey"};
// The point card number that kCardStep types, expected back as ocbnumber.
constexpr const char* kPointCard = "1234567812345678";
// The point card page 3300: card number in 3301, password in 3302, then 1013 on window 129 to
// reach the points page 3310.
constexpr const char* kCardStep = "dialog 3300 set 3301=1234567812345678 set 3302=4321\ndialog 129 click 1013\n";

// Module texts are CP949 while the run output is UTF-8, so each expected text goes through this
// conversion first.
std::string utf8(std::string_view cp949) { return fx::Cp949ToUtf8(cp949); }
// Two-digit expiry year two years after the current one, so the card stays unexpired whenever the
// test runs; in 2026 it gives "28".
std::string year() { return std::to_string((zan::modkit::CurrentYearMonth().year + 2) % 100); }
// Card page 3100: a 4111… card number, month 12, that year, and the first company of the card
// module's list. The company is given in UTF-8 because the page is driven through the UTF-8
// output.
std::string cardPage()
{
    return "dialog 3100 set 3103=4111111111111111 set 3104=12 set 3105=" + year() + " select 3102=" +
           utf8(zan::cardmodule::texts::CardCompanies()[0].name) + "\n";
}
// The card half of the expected payment data for what cardPage types: lump sum (quota 00) with
// quotainterest 0.
std::string cardData() { return "cardcode=11&cardno=4111111111111111&expyear=" + year() + "&expmonth=12&quota=00&quotainterest=0"; }

class PointModule : public ::testing::Test {
protected:
    // Stops each test early when installing the two libraries failed, showing the install output.
    void SetUp() override { ASSERT_EQ(mod.rig.installStatus, 0) << mod.rig.installOutput; }
    // ZANcd is installed beside the points module; the tests that go on to the card page 3100 need
    // it.
    ModuleRig mod{"ZANocb41", "ZANcd"};
};

// Points equal to the 3000 price with 3313 left unticked: the points pay alone. payoption is
// empty, price1 (the rest) is 0 and price2 (the points) is 3000.
TEST_F(PointModule, PointsPayEverything)
{
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "ocbpoint"}}, .price = "3000", .results = kResults},
                            std::string(kCardStep) + "dialog 3310 set 3312=3000\ndialog 129 click 1000\n");
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    EXPECT_TRUE(pay.boxes.empty()) << pay.Shown();
    EXPECT_EQ(pay.Result("paymethod"), "OCBPoint");
    auto opened = mod.Open(pay);
    ASSERT_TRUE(opened) << pay.Shown();
    EXPECT_EQ(opened->payMethod, "OCBPoint");
    EXPECT_EQ(opened->data, std::string("payoption=&price1=0&price2=3000&ocbnumber=") + kPointCard + "&ocbpasswd=4321");
}

// The first pass picks 1000 points with the card box ticked, so the card page shows 3000 − 1000 =
// 2,000; "dump 3100" prints it before Back (1015). The second pass picks 1200 points, so the data
// ends with price1=1800 and price2=1200.
TEST_F(PointModule, CardPaysTheRestAndBackReturnsToThePoints)
{
    // Points first, the card page, Back to the points (the points library
    // loaded again), the points again, then the card.
    const std::string lines = std::string(kCardStep) +
                              "dialog 3310 set 3312=1000 click 3313\ndialog 129 click 1000\n"
                              "dump 3100\n"
                              "dialog 129 click 1015\n"
                              "dialog 3310 set 3312=1200 click 3313\ndialog 129 click 1000\n" +
                              cardPage() + "dialog 129 click 1000\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "ocbpoint"}}, .price = "3000", .results = kResults}, lines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    EXPECT_TRUE(pay.boxes.empty()) << pay.Shown();
    // Each page appears twice, once before and once after Back.
    EXPECT_EQ(pay.TimesShown("3310"), 2u) << pay.Shown();
    EXPECT_EQ(pay.TimesShown("3100"), 2u) << pay.Shown();
    // The card page showed what the card pays.
    EXPECT_TRUE(pay.Printed("control: 3100 3101 ve- " + utf8("2,000\xBF\xF8"))) << pay.Shown();
    // With a card paying the rest, the reported method is Card and the envelope holds the card
    // data followed by the point fields, with payoption OCBpay.
    EXPECT_EQ(pay.Result("paymethod"), "Card");
    auto opened = mod.Open(pay);
    ASSERT_TRUE(opened) << pay.Shown();
    EXPECT_EQ(opened->payMethod, "Card");
    EXPECT_EQ(opened->data, cardData() + "&payoption=OCBpay&price1=1800&price2=1200&ocbnumber=" + kPointCard +
                                "&ocbpasswd=4321");
}

// Button 1038 on window 129 opens the accumulation dialog 3320. A five-digit number is refused
// with one box, acknowledged with OK, then a sixteen-digit one is accepted. "dump 129" then prints
// the button's state before the card page is filled.
TEST_F(PointModule, AccumulationBesideACardPayment)
{
    const std::string lines = "dialog 129 click 1038\n"
                              "dialog 3320 set 3321=12345\n"
                              "dialog 3320 click 1\n"
                              "msgbox OK\n"
                              "dialog 3320 set 3321=1234567812345678 click 1\n"
                              "dump 129\n" +
                              cardPage() + "dialog 129 click 1000\n";
    // acceptmethod OCB alongside a card payment is what offers the accumulation button.
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "Card"}, {"acceptmethod", "OCB"}}, .price = "1000", .results = kResults}, lines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    // The only box is the refusal of the five-digit number.
    ASSERT_EQ(pay.boxes.size(), 1u) << pay.Shown();
    EXPECT_EQ(pay.boxes[0], utf8(texts::kCardDigits));
    // The accumulation button is gone, the card page stayed.
    EXPECT_TRUE(pay.Printed("control: 129 1038 -e- ")) << pay.Shown();
    EXPECT_EQ(pay.TimesShown("3100"), 1u) << pay.Shown();
    auto opened = mod.Open(pay);
    ASSERT_TRUE(opened) << pay.Shown();
    EXPECT_EQ(opened->payMethod, "Card");
    // Accumulation adds the card to the data without paying by points: payoption OCBplus, the
    // whole 1000 as price1, 0 points and an empty password.
    EXPECT_EQ(opened->data,
              cardData() + "&payoption=OCBplus&price1=1000&price2=0&ocbnumber=" + kPointCard + "&ocbpasswd=");
}

// Each case ends with OK on its box and 1014 on window 129 to leave. Against the 3000 price, 1000
// points alone fall short and 4000 is too many. 3000 with the card box ticked (3313) is refused,
// and so are 0 points.
TEST_F(PointModule, PageRefusals)
{
    struct Case {
        const char* name;
        std::string lines;
        const char* message;
    };
    const Case cases[] = {
        {"short card", "dialog 3300 set 3301=12345678 set 3302=4321\ndialog 129 click 1013\n", texts::kCardDigits},
        {"password", "dialog 3300 set 3301=1234567812345678 set 3302=43\ndialog 129 click 1013\n",
         texts::kPasswordDigits},
        {"too few points alone", std::string(kCardStep) + "dialog 3310 set 3312=1000\ndialog 129 click 1000\n",
         texts::kPointsNotAll},
        {"too many points", std::string(kCardStep) + "dialog 3310 set 3312=4000\ndialog 129 click 1000\n",
         texts::kPointsTooMany},
        {"all points and a card", std::string(kCardStep) + "dialog 3310 set 3312=3000 click 3313\ndialog 129 click 1000\n",
         texts::kPointsAll},
        {"no points", std::string(kCardStep) + "dialog 3310 set 3312=0\ndialog 129 click 1000\n",
         texts::kPointsDigits},
    };
    // A failing ASSERT stops the whole loop; c.name in each message shows which case it was.
    for (const Case& c : cases) {
        ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "ocbpoint"}}, .price = "3000", .results = kResults},
                                c.lines + "msgbox OK\ndialog 129 click 1014\n");
        ASSERT_EQ(pay.process.status, 0) << c.name << pay.Shown();
        ASSERT_EQ(pay.boxes.size(), 1u) << c.name << pay.Shown();
        EXPECT_EQ(pay.boxes[0], utf8(c.message)) << c.name;
        EXPECT_EQ(pay.reply, "ERROR") << c.name;
        EXPECT_EQ(pay.Result("encrypted"), "") << c.name;
        // No refusal may get as far as the card page.
        EXPECT_EQ(pay.TimesShown("3100"), 0u) << c.name;
    }
}

}  // namespace
}  // namespace zantest
