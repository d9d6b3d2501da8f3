// The account transfer modules driven through the real payment window by a
// real zanpay process: the three steps to an approved payment, a wrong
// account password refused on its page, and the bank service missing. The
// bank service is a loopback server answering as the demo server's does:
// password 1234 for every account of 10 to 14 digits.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BankUtf8Texts.h"
#include "ModuleRig.h"

namespace zantest {
namespace {

// The only path these modules call. Both the handler and Checks use it, so a call to any other
// path would not be counted.
constexpr const char* kCheckPath = "/service/bank/check";
using Fields = std::vector<std::pair<std::string, std::string>>;

// The merchant's request: the account method and its bank list, names in
// ASCII so that the scripts can choose them; then `more`.
MerchantRequest AccountRequest(const Fields& more = {})
{
    // Names are mapped to codes from this list: "Alpha Bank" to 04 and "Beta Bank" to 20, which is
    // why the check bodies carry bankcode=04 or bankcode=20. The extra fields in `more` are
    // appended after it.
    MerchantRequest request{.fields = {{"gopaymethod", "Account"}, {"realbankcode", "Alpha Bank,04:Beta Bank,20"}}};
    request.fields.insert(request.fields.end(), more.begin(), more.end());
    return request;
}
// The holder's name as the service sends it, code page 949 bytes.
constexpr const char* kHolderCp949 = "\xc8\xab\xb1\xe6\xb5\xbf";

// Checks are made in this order: a bank code that is not two characters, or an empty password,
// gives 3003. Next, an account that is not 10 to 14 digits gives 3002. Only after both pass does a
// password other than 1234 give 3001. For example, 12345678901 with 9999 passes the length check
// and gets 3001.
Reply BankService(const Request& request)
{
    const std::string bank = FormValue(request.body, "bankcode");
    const std::string account = FormValue(request.body, "account");
    const std::string password = FormValue(request.body, "password");
    // The empty test is needed because all_of on an empty account is true.
    const bool digits = !account.empty() && std::all_of(account.begin(), account.end(), ::isdigit);
    if (bank.size() != 2 || password.empty())
        return Reply::Ok("result=3003\n");
    if (!digits || account.size() < 10 || account.size() > 14)
        return Reply::Ok("result=3002\n");
    if (password != "1234")
        return Reply::Ok("result=3001\n");
    return Reply::Ok(std::string("result=0000\nholder=") + kHolderCp949 + "\n");
}

// Computes the expected signature on its own with OpenSSL instead of the module's code. Each
// digest byte becomes two lowercase hex digits, so SHA-256's 32 bytes give 64 characters.
std::string HmacHex(const std::string& key, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         digest, &length);
    std::string hex;
    char byte[3];
    // byte holds two hex digits and the terminator that snprintf writes.
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

class BankTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler is set after the install check, so every test starts with the account-check
        // service answering.
        ASSERT_EQ(bank.rig.installStatus, 0) << bank.rig.installOutput;
        bank.rig.server.Handle(kCheckPath, BankService);
    }
    // Returns the requests at the check path, in the order they arrived.
    std::vector<Request> Checks() const { return bank.rig.RequestsTo(kCheckPath); }
    ModuleRig bank{"ZANbank41", "ZANbank"};
};

// ---- the three steps to a payment, for both modules ---------------------------

struct Variant {
    const char* name;
    Fields request;       // added to the merchant request
    int base;             // the module's template base
    std::string secret;   // typed on the third page
    const char* kind;     // "authtype" of the payment data
};

// Makes gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

class ThreeSteps : public BankTransfer, public ::testing::WithParamInterface<Variant> {};

TEST_P(ThreeSteps, PayAndLeaveTheSignedTransfer)
{
    const Variant& v = GetParam();
    // Page and control ids are the module's base plus a fixed offset. With base 3400, the pages
    // are 3400 to 3403, bank/account/password are 3410/3411/3412, id and password are 3421/3422,
    // and the secret is 3432.
    const auto id = [&](int offset) { return std::to_string(v.base + offset); };
    // The account is typed with hyphens. Next (1013) is clicked on the first two pages, and the
    // window is dumped on the third page before OK (1000).
    const std::string autoLines =
        "dialog " + id(0) + " set " + id(11) + "=123-456-7890 set " + id(12) + "=1234 select " + id(10) + "=Alpha Bank\n" +
        "dialog 129 click 1013\n" +
        "dump " + id(1) + "\n" +
        "dialog " + id(1) + " set " + id(21) + "=buyer01 set " + id(22) + "=pc-pass1\n" +
        "dialog 129 click 1013\n" +
        "dump 129\n" +
        "dialog " + id(2) + " set " + id(32) + "=" + v.secret + "\n" +
        "dialog 129 click 1000\n";
    const ModuleRun run = bank.Pay(AccountRequest(v.request), autoLines);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.process.err, "") << run.Shown();
    EXPECT_EQ(run.reply, "SUCCESS") << run.Shown();
    EXPECT_EQ(run.msgboxes, std::vector<std::string>{}) << run.Shown();
    // Window 129 opens first, then the four pages in order. The fourth page appears only after OK
    // on the third.
    EXPECT_EQ(run.dialogs, (std::vector<std::string>{"dialog: 129", "dialog: " + id(0), "dialog: " + id(1),
                                                      "dialog: " + id(2), "dialog: " + id(3)}));

    // The second page names the holder the service gave.
    EXPECT_TRUE(run.Printed("control: " + id(1) + " " + id(20) + " ve- " + bank::kHolderLine)) << run.Shown();
    // On the third page OK has taken Next's place and Back is offered.
    EXPECT_TRUE(run.Printed("control: 129 1000 ve- ")) << run.Shown();
    EXPECT_TRUE(run.Printed("control: 129 1013 -e- ")) << run.Shown();
    EXPECT_TRUE(run.Printed("control: 129 1015 ve- ")) << run.Shown();

    // One check, with the account as the bank knows it (no hyphens).
    const std::vector<Request> checks = Checks();
    // Only the first page calls the service. The second and third pages add no check, and the
    // account is sent without its hyphens.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].method, "POST");
    EXPECT_EQ(checks[0].body, "bankcode=04&account=1234567890&password=1234");

    EXPECT_EQ(run.Result("paymethod"), "Account");
    EXPECT_EQ(run.Result("realbankcode"), "04");
    // Opens the encrypted result so that its method and plain data can be compared.
    const auto opened = bank.Open(run);
    ASSERT_TRUE(opened) << run.Shown();
    EXPECT_EQ(opened->payMethod, "SSBank");
    // The same statement that TransferStatement builds, keyed with the variant's secret. For the
    // secret 5678 this is the signature listed in the TransferSign test.
    const std::string signature =
        HmacHex(v.secret, "mid=shop01&price=1000&bankcode=04&account=1234567890&pcid=buyer01");
    // Every value typed on the three pages is carried in the data, followed by the signature and
    // then the variant's authtype.
    EXPECT_EQ(opened->data, "rbankcode=43&realbankcode=04&rbankaccount=1234567890&rbankpasswd=1234&rpcid=buyer01"
                            "&rpcpasswd=pc-pass1&rtranspasswd=" + v.secret + "&paysign=" + signature +
                                "&authtype=" + v.kind);
}

// The fingerprint module is chosen by bankapi=FINGER and has its own base of 3450 and a six-digit
// secret. The test names come from Variant::name.
INSTANTIATE_TEST_SUITE_P(Modules, ThreeSteps,
                         ::testing::Values(Variant{"TransferPassword", {}, 3400, "5678", "password"},
                                           Variant{"Fingerprint", {{"bankapi", "FINGER"}}, 3450, "246810", "finger"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- refusals that keep the page ---------------------------------------------

TEST_F(BankTransfer, WrongAccountPasswordIsRefusedOnItsPage)
{
    // Beta Bank sends code 20. The 11-digit account passes the length check, so the wrong password
    // 9999 is what the service refuses with 3001. The box is dismissed, the page is dumped, and
    // the buyer cancels.
    const std::string autoLines =
        "dialog 3400 set 3411=12345678901 set 3412=9999 select 3410=Beta Bank\n"
        "dialog 129 click 1013\n"
        "msgbox\n"
        "dump 3400\n"
        "dialog 129 click 1014\n";
    const ModuleRun run = bank.Pay(AccountRequest(), autoLines);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    // Each box is recorded as its text, a tab, and its caption.
    EXPECT_EQ(run.msgboxes, std::vector<std::string>{std::string(bank::kWrongPassword) + "\t" + bank::kCaption41});
    EXPECT_EQ(run.dialogs, (std::vector<std::string>{"dialog: 129", "dialog: 3400"}));
    // The account stays, the refused password is gone.
    EXPECT_TRUE(run.Printed("control: 3400 3411 ve- 12345678901")) << run.Shown();
    EXPECT_TRUE(run.Printed("control: 3400 3412 ve- ")) << run.Shown();
    ASSERT_EQ(Checks().size(), 1u);
    EXPECT_EQ(Checks()[0].body, "bankcode=20&account=12345678901&password=9999");
    EXPECT_EQ(run.reply, "ERROR");
    EXPECT_EQ(run.Result("realbankcode"), "") << "nothing of the refused account is kept";
    EXPECT_EQ(run.Result("sessionkey"), "");
}

TEST_F(BankTransfer, ThirdPageRefusesAMalformedSecretForEachModule)
{
    struct Case {
        Fields request;
        int base;
        std::string secret;
        std::string message;
    };
    const Case cases[] = {
        {{}, 3400, "12", std::string(bank::kBadTransferPassword) + "\t" + bank::kCaption41},
        {{{"bankapi", "finger"}}, 3450, "12345", std::string(bank::kBadFingerCode) + "\t" + bank::kCaptionFinger},
    };
    for (const Case& c : cases) {
        bank.rig.server.ClearRequests();
        const auto id = [&](int offset) { return std::to_string(c.base + offset); };
        const std::string autoLines =
            "dialog " + id(0) + " set " + id(11) + "=1234567890 set " + id(12) + "=1234 select " + id(10) + "=Alpha Bank\n" +
            "dialog 129 click 1013\n" +
            "dialog " + id(1) + " set " + id(21) + "=buyer01 set " + id(22) + "=secret99\n" +
            "dialog 129 click 1013\n" +
            "dialog " + id(2) + " set " + id(32) + "=" + c.secret + "\n" +
            "dialog 129 click 1000\n" +
            "msgbox\n" +
            "dump " + id(2) + "\n" +
            "dialog 129 click 1014\n";
        const ModuleRun run = bank.Pay(AccountRequest(c.request), autoLines);
        ASSERT_EQ(run.process.status, 0) << run.Shown();
        EXPECT_EQ(run.msgboxes, std::vector<std::string>{c.message}) << run.Shown();
        // The malformed secret keeps the buyer on the third page; no later page is opened.
        EXPECT_EQ(run.dialogs.back(), "dialog: " + id(2)) << "the page stays";
        // The refused secret is cleared from its field.
        EXPECT_TRUE(run.Printed("control: " + id(2) + " " + id(32) + " ve- ")) << run.Shown();
        EXPECT_EQ(run.reply, "ERROR");
        EXPECT_EQ(run.Result("sessionkey"), "");
    }
}

// ---- the bank service missing ------------------------------------------------

struct DownCase {
    const char* name;
    Reply reply;                         // what answers at the service's path
    std::vector<std::string> msgboxes;   // in order
};

void PrintTo(const DownCase& c, std::ostream* out) { *out << c.name; }

class ServiceDown : public BankTransfer, public ::testing::WithParamInterface<DownCase> {};

// One "msgbox" line is added for each expected box, so that every box is dismissed before the page
// is dumped and cancelled.
TEST_P(ServiceDown, TellsTheBuyerAndCancelWorks)
{
    const DownCase& c = GetParam();
    // Replaces BankService for this case with a fixed reply, whatever was posted.
    bank.rig.server.Serve(kCheckPath, c.reply);
    std::string autoLines = "dialog 3400 set 3411=1234567890 set 3412=1234 select 3410=Alpha Bank\n"
                            "dialog 129 click 1013\n";
    for (size_t i = 0; i < c.msgboxes.size(); ++i)
        autoLines += "msgbox\n";
    autoLines += "dump 3400\ndump 129\ndialog 129 click 1014\n";
    const ModuleRun run = bank.Pay(AccountRequest(), autoLines);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.msgboxes, c.msgboxes) << run.Shown();
    EXPECT_EQ(run.dialogs, (std::vector<std::string>{"dialog: 129", "dialog: 3400"}));
    // The page keeps what was typed; Next and Cancel are still there.
    EXPECT_TRUE(run.Printed("control: 3400 3411 ve- 1234567890")) << run.Shown();
    EXPECT_TRUE(run.Printed("control: 129 1013 ve- ")) << run.Shown();
    EXPECT_TRUE(run.Printed("control: 129 1014 ve- ")) << run.Shown();
    // The failed call is not retried: one click on Next, one request.
    EXPECT_EQ(Checks().size(), 1u);
    EXPECT_EQ(run.reply, "ERROR");
    EXPECT_EQ(run.Result("realbankcode"), "");
    EXPECT_EQ(run.Result("sessionkey"), "");
}

// A 404 shows two boxes, the status box and then the module's own message. A 200 reply without
// result= shows only the module's message.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServiceDown,
    ::testing::Values(
        DownCase{"NotServed", Reply::Status(404),
                 {std::string("Error : (404) \t") + bank::kStatusCaption,
                  std::string(bank::kServiceDown) + "\t" + bank::kCaption41}},
        DownCase{"ReplyWithoutResult", Reply::Ok("<html>maintenance</html>"),
                 {std::string(bank::kServiceDown) + "\t" + bank::kCaption41}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zantest
