// ZANsp.dll through the real payment window: its page to a payment the
// cipher step sends in the card-product form ("cardcode" 40), and the checks
// that keep the page.
#include <gtest/gtest.h>

#include "ModuleRig.h"
#include "SecuritiesUtf8Texts.h"

namespace zantest {
namespace {

std::string Refused(const char* text) { return std::string(text) + "\t" + securities::kCaption; }

class Securities : public ::testing::TestWithParam<MethodCase> {
protected:
    ModuleRig rig{"ZANsp"};
};

TEST_P(Securities, PageThroughTheWindow) { ExpectMethodCase(rig, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Runs, Securities,
    ::testing::Values(
        MethodCase{"Pays", "sec", "dialog 3600 set 3611=12345678901 set 3612=1234\ndialog 129 click 1000\n", {"3600"},
                   {}, "ZANcard", "40", "ZANcard", "price=1000&cardcode=40&cardnumber=1234567890110&passwd=1234"},
        MethodCase{"ShortPasswordKeepsThePage", "sec",
                   "dialog 3600 set 3611=12345678901 set 3612=123\ndialog 129 click 1000\nmsgbox\ndialog 129 click 1014\n",
                   {"3600"}, {Refused(securities::kBadPassword)}, "ZANcard", "40", "", ""},
        MethodCase{"ShortAccountKeepsThePage", "sec",
                   "dialog 3600 set 3611=123456789 set 3612=1234\ndialog 129 click 1000\nmsgbox\ndialog 129 click 1014\n",
                   {"3600"}, {Refused(securities::kBadAccount)}, "ZANcard", "40", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zantest
