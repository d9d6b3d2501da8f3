// A Mondex payment through the real payment window in a zanpay process: the
// module pays from the purse file of the machine root through the real
// winscard.dll, and the file is checked after every run.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "MondexTexts.h"
#include "PaymentRig.h"
#include "fx/Codepage.h"
#include "modules/winscard/Purse.h"

namespace {

using zan::purse::Purse;
using zantest::PaymentRig;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t BoxesSaying(const zantest::ZanpayResult& r, const std::string& cp949)
{
    const std::string line = "msgbox: " + fx::Cp949ToUtf8(cp949);
    return size_t(std::count_if(r.out.begin(), r.out.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
}

std::string ShortBalanceText(const std::string& balance)
{
    std::string text = zan::mondex::texts::kShortBalance;
    text.replace(text.find("%s"), 2, balance + zan::mondex::texts::kWon);
    return text;
}

class MondexPayment : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.root.install("modules/ZANmdx41.dll");
        rig.root.install("modules/winscard.dll");
    }
    std::string PurseFile() const { return rig.root.windows() + "/mondex-purse.ini"; }
    void WritePurse(const std::string& text) const { std::ofstream(PurseFile(), std::ios::binary) << text; }
    zantest::ZanpayResult Pay(const std::string& pin, bool thenCancel) const
    {
        std::string lines = "dialog 3700 set 3704=" + pin + "\ndialog 129 click 1000\n";
        if (thenCancel)
            lines += "msgbox OK\ndump 3700\ndialog 129 click 1014\n";
        return PayWith(lines);
    }
    zantest::ZanpayResult PayWith(const std::string& lines) const
    {
        const std::string script = "0\t" + rig.PluginUrl() + "\n"
                                   "2\tmid\tshop01\n2\tprice\t15000\n2\tgoodname\tmouse\n2\tgopaymethod\tMDX\n"
                                   "2\tcertsinfo\t00=1\n2\treqsign\tnoconfirm\n"
                                   "4\n3\tpaymethod\n3\tencrypted\n3\tsessionkey\n1\n";
        return rig.Pay(script, lines);
    }
    // Replies of command 4 and the three command 3 calls.
    static std::vector<std::string> Outcome(const zantest::ZanpayResult& r)
    {
        std::vector<std::string> replies;
        for (const std::string& line : r.out)
            if (auto text = zantest::ReplyText(line))
                replies.push_back(*text);
        if (replies.size() != 12)  // commands 0, 2 (six), 4, 3 (three), 1
            return {};
        return {replies.begin() + 7, replies.begin() + 11};
    }

    PaymentRig rig;
};

TEST_F(MondexPayment, PaysFromThePurseAndDebitsItOnce)
{
    const auto r = Pay("1234", false);
    const auto outcome = Outcome(r);
    ASSERT_EQ(outcome.size(), 4u) << r.err;
    EXPECT_EQ(outcome[0], "SUCCESS") << r.err;
    EXPECT_EQ(outcome[1], "MDX");
    auto opened = rig.Open(outcome[2], outcome[3]);
    ASSERT_TRUE(opened) << outcome[2];
    EXPECT_EQ(opened->payMethod, "MDX");
    EXPECT_EQ(opened->data, "Mondex Payment");
    Purse expected = zan::purse::DemoPurse();
    expected.balance -= 15000;
    expected.counter = 1;
    EXPECT_EQ(zan::purse::ParsePurse(FileText(PurseFile())), expected);
    EXPECT_NE(std::find(r.out.begin(), r.out.end(), "dialog: 3700"), r.out.end());
}

struct Refusal {
    const char* name;
    std::optional<Purse> purse;  // nothing: a damaged purse file
    const char* pin;
    std::string message;
};

class MondexRefusal : public MondexPayment, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MondexRefusal, TellsTheBuyerAndLeavesThePurseAsItWas)
{
    const Refusal& c = GetParam();
    WritePurse(c.purse ? zan::purse::FormatPurse(*c.purse) : "id=8201000012345678\nbalance=\n");
    const std::string before = FileText(PurseFile());
    const auto r = Pay(c.pin, true);
    const auto outcome = Outcome(r);
    ASSERT_EQ(outcome.size(), 4u) << r.err;
    EXPECT_EQ(outcome[0], "ERROR");
    EXPECT_EQ(BoxesSaying(r, c.message), 1u) << r.err;
    EXPECT_EQ(FileText(PurseFile()), before);
}

Purse WithBalance(uint32_t balance)
{
    Purse purse = zan::purse::DemoPurse();
    purse.balance = balance;
    purse.counter = 9;
    return purse;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MondexRefusal,
    ::testing::Values(Refusal{"ShortBalance", WithBalance(14999), "1234", ShortBalanceText("14,999")},
                      Refusal{"WrongPin", WithBalance(20000), "4321", zan::mondex::texts::kWrongPin},
                      Refusal{"PinNotDigits", WithBalance(20000), "12a4", zan::mondex::texts::kBadPin},
                      Refusal{"DamagedPurse", std::nullopt, "1234", zan::mondex::texts::kNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MondexPayment, WithoutTheCardLibraryNoPageIsShownAndNothingIsPaid)
{
    std::remove((rig.root.system32() + "/winscard.dll").c_str());
    // The window fetches a missing winscard.dll from the server, which has
    // none: the download's box, and the buyer can only cancel.
    const auto r = PayWith("msgbox OK\ndialog 129 click 1014\n");
    EXPECT_EQ(r.err.find("waited"), std::string::npos) << r.err;
    EXPECT_EQ(std::find(r.out.begin(), r.out.end(), "dialog: 3700"), r.out.end());
    const auto outcome = Outcome(r);
    ASSERT_EQ(outcome.size(), 4u) << r.err;
    EXPECT_EQ(outcome[0], "ERROR");
    EXPECT_FALSE(std::ifstream(PurseFile()).good());
}

}  // namespace
