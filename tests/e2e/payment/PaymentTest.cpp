// Command 4 end to end: a real zanpay process runs a merchant's script
// through ZANmain.dll, whose payment window loads the test card module from
// the system directory, asks the loopback payment server for the merchant
// information and, on OK, has the real ZANcrypt32.dll encrypt the module's
// data under the server's certificate; command 3 reads the result, which the
// test opens as the payment server would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PaymentRig.h"

namespace e2etest {
namespace {

std::vector<std::string> Replies(const std::vector<std::string>& out)
{
    std::vector<std::string> replies;
    for (const std::string& line : out)
        if (auto text = ReplyText(line))
            replies.push_back(*text);
    return replies;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Dump(const std::vector<std::string>& out)
{
    std::string text;
    for (const std::string& line : out)
        text += "  " + line + "\n";
    return text;
}

class CardPayment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rig.installStatus, 0) << rig.installOutput;
        ASSERT_EQ(rig.trustStatus, 0) << rig.trustOutput;
        EXPECT_EQ(rig.trustOutput, "trusted " + rig.PluginUrl() + "\n");
        rig.InstallCardModule();
        rig.TellModule(std::string("fill=card\ndata=") + kCardData + "\n");
    }

    PaymentRig rig;
};

TEST_F(CardPayment, Explore)
{
    ZanpayResult r = rig.Pay(rig.Script({}, {"paymethod", "encrypted", "sessionkey"}), "dump 129\ndialog 129 click 1000\n");
    std::cerr << r.status << "\n" << Dump(r.out) << "ERR:" << r.err;
    for (auto& l : rig.ModuleLog()) std::cerr << l << "\n";
}

}  // namespace
}  // namespace e2etest
