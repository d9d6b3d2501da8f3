// Command 4 end to end: a real zanpay process runs a merchant's script
// through ZANmain.dll, whose payment window loads the test card module from
// the system directory, asks the loopback payment server for the merchant
// information and, on OK, has the real ZANcrypt32.dll encrypt the module's
// data under the server's certificate; command 3 reads the result, which the
// test opens as the payment server would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PaymentRig.h"

namespace zantest {
namespace {

std::vector<std::string> Replies(const std::vector<std::string>& out)
{
    std::vector<std::string> replies;
    for (const std::string& line : out)
        if (auto text = ReplyText(line))
            replies.push_back(*text);
    return replies;
}

// Lines of `out` that start with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& out, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : out)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

const std::vector<std::string> kResults = {"paymethod", "encrypted", "sessionkey"};

class CardPayment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rig.installStatus, 0) << rig.installOutput;
        ASSERT_EQ(rig.trustStatus, 0) << rig.trustOutput;
        ASSERT_EQ(rig.trustOutput, "trusted " + rig.PluginUrl() + "\n");
        rig.InstallCardModule();
        rig.TellModule(std::string("fill=card\ndata=") + kCardData + "\n");
    }

    // The module's own log lines of one kind ("message", "LoadDLL", ...).
    std::vector<std::string> Logged(const std::string& kind) const
    {
        return Starting(rig.ModuleLog(), "ZANcd.dll\t" + kind);
    }

    PaymentRig rig;
};

// ---- one payment, as the buyer ends it ---------------------------------------

struct EndingCase {
    const char* name;
    bool noConfirm;                    // reqsign "noconfirm"
    std::string moduleIni;             // added to the module's instructions
    std::string autoLines;
    bool pays;                         // command 4 answers SUCCESS, the result decrypts
    std::string stderrText;            // exactly what zanpay says on stderr
    std::vector<std::string> dialogs;  // the "dialog:" lines, in order
    std::vector<std::string> pageMessages;  // what the module's page received
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

std::vector<EndingCase> EndingCases()
{
    return {
        {"PaysWithoutReceipt", true, "", "dialog 3001 set 3003=4111 click 3004\ndialog 129 click 1000\n", true, "",
         {"dialog: 129", "dialog: 3001"}, {"2024", "16"}},
        {"PaysOnTheConfirmedReceipt", false, "", "dialog 129 click 1000\ndialog 130 click 1\n", true, "",
         {"dialog: 129", "dialog: 3001", "dialog: 130"}, {"2024", "16"}},
        {"CancelledByTheCancelButton", true, "", "dialog 129 click 1014\n", false, "",
         {"dialog: 129", "dialog: 3001"}, {"2025", "16"}},
        {"CancelledWhenTheScriptIsUsedUp", true, "", "", false, "zanpay --auto: script used up: dialog 129 cancelled\n",
         {"dialog: 129", "dialog: 3001"}, {"2025", "16"}},
        {"ModuleThatFinishesByItselfPaysWithoutALine", true, "notify=101:0\n", "", true, "",
         {"dialog: 129", "dialog: 3001"}, {"16"}},
    };
}

class PaymentEnding : public CardPayment, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(PaymentEnding, EndsAsTheBuyerDid)
{
    const EndingCase& c = GetParam();
    rig.TellModule(std::string("fill=card\ndata=") + kCardData + "\n" + c.moduleIni);
    const ZanpayResult r = rig.Pay(rig.Script({c.noConfirm, {}}, kResults), c.autoLines);
    ASSERT_EQ(r.status, 0) << Shown(r);
    EXPECT_EQ(r.err, c.stderrText) << Shown(r);
    EXPECT_EQ(Starting(r.out, "dialog: "), c.dialogs) << Shown(r);

    const std::vector<std::string> replies = Replies(r.out);
    ASSERT_GE(replies.size(), kResults.size() + 2) << Shown(r);
    const size_t at = replies.size() - kResults.size() - 2;  // command 4, the results, command 1
    EXPECT_EQ(replies[at], c.pays ? "SUCCESS" : "ERROR") << Shown(r);
    const std::string& payMethod = replies[at + 1];
    const std::string& encrypted = replies[at + 2];
    const std::string& sessionKey = replies[at + 3];
    EXPECT_EQ(payMethod, "Card");

    // The module was loaded once, from the system directory, with its page
    // in the payment window's host area.
    ASSERT_EQ(Logged("LoadDLL").size(), 1u);
    EXPECT_NE(Logged("LoadDLL")[0].find("\tstep=0\tpaymethod=Card\t"), std::string::npos);
    EXPECT_NE(Logged("LoadDLL")[0].find("\tprice=1000\tmid=shop01\t"), std::string::npos);
    EXPECT_NE(Logged("LoadDLL")[0].find("\thost=1007"), std::string::npos);
    std::vector<std::string> messages;
    for (const std::string& line : Logged("message\t"))
        messages.push_back(line.substr(line.rfind('\t') + 1));
    EXPECT_EQ(messages, c.pageMessages);
    EXPECT_EQ(Logged("release").size(), 1u) << "the library is released when the window closes";

    if (c.pays) {
        auto opened = rig.Open(encrypted, sessionKey);
        ASSERT_TRUE(opened) << "encrypted: " << encrypted << "\nsessionkey: " << sessionKey;
        EXPECT_EQ(opened->payMethod, "Card");
        EXPECT_EQ(opened->data, kCardData);
        EXPECT_EQ(rig.RequestsFor(kCertPath), 1u);
    } else {
        // Nothing left the machine encrypted: no certificate asked for, no key.
        EXPECT_EQ(rig.RequestsFor(kCertPath), 0u);
        EXPECT_EQ(sessionKey, "");
        EXPECT_EQ(encrypted.find("Data="), std::string::npos) << encrypted;
    }
    EXPECT_EQ(rig.RequestsFor(kInfoPath), 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, PaymentEnding, ::testing::ValuesIn(EndingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the window shows ---------------------------------------------------

TEST_F(CardPayment, DumpShowsTheTitleTheMethodsAndTheBottomButtons)
{
    const ZanpayResult r = rig.Pay(rig.Script({}, kResults), "dump 129\ndialog 129 click 1014\n");
    ASSERT_EQ(r.status, 0) << Shown(r);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> dump = Starting(r.out, "control: 129 ");
    // The title, the nine methods (the card chosen), OK and Cancel shown,
    // Next, Back and the accumulation button hidden, the host area hidden
    // behind the card's page, the banner and the help link.
    const std::vector<std::string> expected = {
        "control: 129 1000 ve- ",  // OK
        "control: 129 1007 -e- ",  // the host area
        "control: 129 1013 -e- ",  // Next
        "control: 129 1014 ve- ",  // Cancel
        "control: 129 1015 -e- ",  // Back
        "control: 129 1024 ve- ",  // the banner
        "control: 129 1027 vec ",  // the card: the method in use
        "control: 129 1028 ve- ",
        "control: 129 1029 ve- ",
        "control: 129 1030 ve- ",
        "control: 129 1031 ve- ",
        "control: 129 1032 ve- ",
        "control: 129 1033 ve- ",
        "control: 129 1034 ve- ",
        "control: 129 1035 ve- ",
        "control: 129 1037 ve- 306",  // the help image
        "control: 129 1038 -e- ",     // accumulation: the request accepts no points
        "control: 129 1039 ve- Zan Test Shop",
    };
    EXPECT_EQ(dump, expected) << Shown(r);
    // Printed once the window had started: after its page came.
    auto page = std::find(r.out.begin(), r.out.end(), "dialog: 3001");
    auto first = std::find(r.out.begin(), r.out.end(), expected.front());
    EXPECT_LT(page, first);
}

// ---- a multiple payment ------------------------------------------------------

TEST_F(CardPayment, EveryItemOfAMultiplePaymentDecryptsUnderItsOwnSessionKey)
{
    const std::vector<std::string> results = {"encrypted_1", "sessionkey_1", "encrypted_2", "sessionkey_2"};
    const ZanpayResult r =
        rig.Pay(rig.Script({true, {{"shopA", "600"}, {"shopB", "400"}}}, results), "dialog 129 click 1000\n");
    ASSERT_EQ(r.status, 0) << Shown(r);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> replies = Replies(r.out);
    ASSERT_GE(replies.size(), results.size() + 2) << Shown(r);
    const size_t at = replies.size() - results.size() - 2;
    EXPECT_EQ(replies[at], "SUCCESS") << Shown(r);

    std::vector<std::string> keys;
    for (size_t item = 0; item < 2; ++item) {
        SCOPED_TRACE("item " + std::to_string(item + 1));
        auto opened = rig.Open(replies[at + 1 + 2 * item], replies[at + 2 + 2 * item]);
        ASSERT_TRUE(opened) << Shown(r);
        EXPECT_EQ(opened->payMethod, "Card");
        EXPECT_EQ(opened->data, kCardData) << "each item carries the module's data, not the item before's message";
        keys.push_back(opened->key);
    }
    EXPECT_NE(keys[0], keys[1]);
}

// ---- an untrusted payment server --------------------------------------------

// The plug-in URL's server is not on the trust list and the card module is
// not installed: the window refuses to download it, nothing runs, and the
// payment ends with ERROR.
TEST(UntrustedServer, NoModuleIsDownloadedOrRun)
{
    PaymentRig rig(/*trusted=*/false);
    ASSERT_EQ(rig.installStatus, 0) << rig.installOutput;
    std::ifstream module(zantest::TempMachineRoot::buildOutputDir() + "/testmodules/ZANcd/ZANcd.dll",
                         std::ios::binary);
    std::ostringstream bytes;
    bytes << module.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    rig.server.Serve("/plugin/files/ZANcd.dll", zantest::Reply::Ok(bytes.str()));
    rig.TellModule(std::string("fill=card\ndata=") + kCardData + "\n");

    const ZanpayResult r = rig.Pay(rig.Script({}, kResults), "msgbox OK\n");
    ASSERT_EQ(r.status, 0) << Shown(r);
    const std::vector<std::string> replies = Replies(r.out);
    ASSERT_GE(replies.size(), kResults.size() + 2) << Shown(r);
    EXPECT_EQ(replies[replies.size() - kResults.size() - 2], "ERROR") << Shown(r);

    // The buyer is told which address was refused.
    const std::vector<std::string> boxes = Starting(r.out, "msgbox: ");
    ASSERT_FALSE(boxes.empty()) << Shown(r);
    EXPECT_NE(boxes[0].find("127.0.0.1:" + std::to_string(rig.server.Port())), std::string::npos) << boxes[0];
    for (const zantest::Request& request : rig.server.Requests())
        EXPECT_NE(request.path.rfind("/plugin/files/", 0), 0u) << "nothing fetched: " << request.path;
    EXPECT_EQ(rig.RequestsFor(kCertPath), 0u);
    EXPECT_FALSE(std::filesystem::exists(rig.root.system32() + "/ZANcd.dll"));
    EXPECT_TRUE(rig.ModuleLog().empty()) << "no module ran";
}

}  // namespace
}  // namespace zantest
