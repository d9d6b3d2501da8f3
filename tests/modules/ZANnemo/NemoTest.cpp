// ZANnemo.dll through the real payment window: its two pages to a payment
// carrying "NemoID", and the checks that keep each page. Its rules beside.
#include <gtest/gtest.h>

#include "ModuleRig.h"
#include "NemoUtf8Texts.h"
#include "modules/ZANnemo/NemoRules.h"

namespace zantest {
namespace {

// Builds a refusal as MethodCase.msgboxes expects it: the text, a TAB, then nemo::kCaption.
std::string Refused(const char* text) { return std::string(text) + "\t" + nemo::kCaption; }

// Fills the id (3911) and password (3912) on 3900, then presses 1013 to reach page 3901.
const std::string kLogin = "dialog 3900 set 3911=01012345678 set 3912=2468\ndialog 129 click 1013\n";

class Nemo : public ::testing::TestWithParam<MethodCase> {
protected:
    ModuleRig rig{"ZANnemo"};
};

TEST_P(Nemo, PagesThroughTheWindow) { ExpectMethodCase(rig, GetParam()); }

// Pays dumps 3901 to check the summary and agreement texts, ticks 3922 and presses OK. The payment
// data then carries the id and password typed in kLogin plus the price. The refusal rows expect no
// card code and no data, and list only the pages shown, proving the page stayed.
INSTANTIATE_TEST_SUITE_P(
    Runs, Nemo,
    ::testing::Values(
        MethodCase{"Pays", "nemo", kLogin + "dump 3901\ndialog 3901 click 3922\ndialog 129 click 1000\n",
                   {"3900", "3901"}, {}, "Nemo", "", "Nemo", "NemoID=01012345678&NemoPasswd=2468&price=1000",
                   {std::string("control: 3901 3921 ve- ") + nemo::kSummary, std::string("control: 3901 3922 ve- ") + nemo::kAgree}},
        MethodCase{"IdNotAMobileNumberKeepsTheFirstPage", "nemo",
                   "dialog 3900 set 3911=02012345678 set 3912=2468\ndialog 129 click 1013\nmsgbox\n"
                   "dialog 129 click 1014\n",
                   {"3900"}, {Refused(nemo::kBadId)}, "Nemo", "", "", ""},
        MethodCase{"OkWithoutTheAgreementKeepsTheSecondPage", "nemo",
                   kLogin + "dialog 129 click 1000\nmsgbox\ndialog 129 click 1014\n", {"3900", "3901"},
                   {Refused(nemo::kNotAgreed)}, "Nemo", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid ids are 10 or 11 digits starting with "01". Ids are shaped 3-4-4 or 3-3-4, but the
// seven-digit "0101234" is returned unshaped.
TEST(NemoRules, IdsAndTheirShape)
{
    const struct {
        const char* id;
        bool valid;
        const char* shown;
    } cases[] = {
        {"01012345678", true, "010-1234-5678"},
        {"0111234567", true, "011-123-4567"},
        {"02012345678", false, "020-1234-5678"},
        {"010123456789", false, "010-12345-6789"},
        {"010123456", false, "010-12-3456"},
        {"0101234567a", false, "010-1234-567a"},
        {"0101234", false, "0101234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zan::nemo::NemoIdValid(c.id), c.valid) << c.id;
        EXPECT_EQ(zan::nemo::FormattedNemoId(c.id), c.shown) << c.id;
    }
}

}  // namespace
}  // namespace zantest
