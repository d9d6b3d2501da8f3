// A Mondex payment through the real payment window in a zanpay process: the
// module pays from the purse file of the machine root through the real
// winscard.dll, and the file is checked after every run.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "MondexTexts.h"
#include "ModuleRig.h"
#include "modules/winscard/Purse.h"

namespace {

using zan::purse::Purse;
using zantest::ModuleRig;
using zantest::ModuleRun;

// Read in binary, so the purse file is compared byte for byte, line endings included.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// kShortBalance must contain "%s": with none, find returns npos and replace throws
// std::out_of_range.
std::string ShortBalanceText(const std::string& balance)
{
    std::string text = zan::mondex::texts::kShortBalance;
    text.replace(text.find("%s"), 2, balance + zan::mondex::texts::kWon);
    return text;
}

class MondexPayment : public ::testing::Test {
protected:
    // The purse lives in the machine root's windows directory, and every check of this file reads
    // it there.
    std::string PurseFile() const { return mod.rig.root.windows() + "/mondex-purse.ini"; }
    void WritePurse(const std::string& text) const { std::ofstream(PurseFile(), std::ios::binary) << text; }
    // Enters the PIN on 3700 and presses OK (1000). With thenCancel it also answers the refusal
    // box, dumps the page and cancels with 1014.
    ModuleRun Pay(const std::string& pin, bool thenCancel) const
    {
        std::string lines = "dialog 3700 set 3704=" + pin + "\ndialog 129 click 1000\n";
        if (thenCancel)
            lines += "msgbox OK\ndump 3700\ndialog 129 click 1014\n";
        return PayWith(lines);
    }
    ModuleRun PayWith(const std::string& lines) const
    {
        return mod.Pay({.fields = {{"gopaymethod", "MDX"}}, .price = "15000"}, lines);
    }

    // Installs the Mondex module and the card library it pays through.
    ModuleRig mod{"ZANmdx41", "winscard"};
};

TEST_F(MondexPayment, PaysFromThePurseAndDebitsItOnce)
{
    const ModuleRun run = Pay("1234", false);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.reply, "SUCCESS") << run.Shown();
    EXPECT_EQ(run.Result("paymethod"), "MDX");
    auto opened = mod.Open(run);
    ASSERT_TRUE(opened) << run.Shown();
    EXPECT_EQ(opened->payMethod, "MDX");
    EXPECT_EQ(opened->data, "Mondex Payment");
    // After one payment of 15000 the file must equal the demo purse less 15000, with counter 1, so
    // a second debit would show.
    Purse expected = zan::purse::DemoPurse();
    expected.balance -= 15000;
    expected.counter = 1;
    EXPECT_EQ(zan::purse::ParsePurse(FileText(PurseFile())), expected);
    EXPECT_GE(run.TimesShown("3700"), 1u);
}

struct Refusal {
    const char* name;
    // nullopt writes a file whose balance line is empty, which must be refused as kNoCard.
    std::optional<Purse> purse;  // nothing: a damaged purse file
    const char* pin;
    std::string message;
};
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class MondexRefusal : public MondexPayment, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MondexRefusal, TellsTheBuyerAndLeavesThePurseAsItWas)
{
    const Refusal& c = GetParam();
    WritePurse(c.purse ? zan::purse::FormatPurse(*c.purse) : "id=8201000012345678\nbalance=\n");
    // Taken after the write, so the final check proves the refused run rewrote nothing.
    const std::string before = FileText(PurseFile());
    const ModuleRun run = Pay(c.pin, true);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.reply, "ERROR");
    EXPECT_EQ(run.TimesSaid(c.message), 1u) << run.Shown();
    EXPECT_EQ(FileText(PurseFile()), before);
}
// A demo purse with a chosen balance and counter 9.
Purse WithBalance(uint32_t balance)
{
    Purse purse = zan::purse::DemoPurse();
    purse.balance = balance;
    purse.counter = 9;
    return purse;
}

// The ShortBalance row holds 14999, one won under the 15000 price, and its message shows it as
// "14,999" followed by kWon.
INSTANTIATE_TEST_SUITE_P(
    Cases, MondexRefusal,
    ::testing::Values(Refusal{"ShortBalance", WithBalance(14999), "1234", ShortBalanceText("14,999")},
                      Refusal{"WrongPin", WithBalance(20000), "4321", zan::mondex::texts::kWrongPin},
                      Refusal{"PinNotDigits", WithBalance(20000), "12a4", zan::mondex::texts::kBadPin},
                      Refusal{"DamagedPurse", std::nullopt, "1234", zan::mondex::texts::kNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MondexPayment, WithoutTheCardLibraryNoPageIsShownAndNothingIsPaid)
{
    // Removes the card library from system32 before the run.
    std::remove((mod.rig.root.system32() + "/winscard.dll").c_str());
    // The window fetches a missing winscard.dll from the server, which has
    // none: the download's box, and the buyer can only cancel.
    const ModuleRun run = PayWith("msgbox OK\ndialog 129 click 1014\n");
    EXPECT_EQ(run.process.err.find("waited"), std::string::npos) << run.process.err;
    EXPECT_EQ(run.TimesShown("3700"), 0u);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.reply, "ERROR");
    // The purse file was never created.
    EXPECT_FALSE(std::ifstream(PurseFile()).good());
}

}  // namespace
