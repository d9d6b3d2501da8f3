// The ISP module in the payment window, against a loopback ISP service that
// keeps the service contract: password 1234 for every card code, a session
// key for the mid, price and card code, 2001 for a wrong password.
#include <gtest/gtest.h>

#include "IspTexts.h"
#include "ModuleRig.h"
#include "fx/Codepage.h"
#include "modules/kit/Instalments.h"

namespace zantest {
namespace {

namespace texts = zan::ispmodule::texts;

// The result keys each Pay asks for; only keys in this list can later be read with pay.Result.
const std::vector<std::string> kResults = {"paymethod", "encrypted", "sessionkey", "cardcode", "cardquota",
                                           "quotainterest", "uid"};
// The only session key the loopback service ever returns, so finding it in the sessionkey result
// and inside encrypted shows that the module passed the service's value through unchanged.
constexpr const char* kSessionKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kIssuer = "\xBF\xA1\xC0\xCC\xBD\xC3\xC7\xC1";  // an issuer name in CP949

// The module's texts are held as code page 949, but the run's boxes and printed lines are compared
// as UTF-8, so every expected text passes through here first.
std::string utf8(std::string_view cp949) { return fx::Cp949ToUtf8(cp949); }
// Companies are chosen by their shown name, not by index. Index 0 pays with card code 11 and index
// 1 with card code 06, as the first two tests check.
std::string company(size_t i) { return utf8(texts::IspCompanies()[i].name); }

class IspModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test needs the installed module. On a failed install the setup stops and the
        // install output is shown.
        ASSERT_EQ(mod.rig.installStatus, 0) << mod.rig.installOutput;
        // Checks are made in this order: a missing mid or price, or a card code that is not two
        // characters, gives 2002 before the password is looked at. Only a well-formed request can
        // get 2001 or succeed.
        mod.rig.server.Handle("/service/isp/auth", [](const Request& request) {
            auto form = FormFields(request.body);
            if (form["mid"].empty() || form["price"].empty() || form["cardcode"].size() != 2)
                return Reply::Ok("result=2002\n");
            if (form["password"] != "1234")
                return Reply::Ok("result=2001\n");
            return Reply::Ok(std::string("result=0000\nvcardname=") + kIssuer + "\nsessionkey=" + kSessionKey + "\n");
        });
    }
    // Parses every body posted to the auth path, in the order received. The tests use the count to
    // see how many service calls the module made.
    std::vector<std::map<std::string, std::string>> authRequests() const
    {
        std::vector<std::map<std::string, std::string>> forms;
        for (const Request& request : mod.rig.RequestsTo("/service/isp/auth"))
            forms.push_back(FormFields(request.body));
        return forms;
    }
    ModuleRig mod{"KVPvcd41"};
};

TEST_F(IspModule, AuthenticatedPaymentCarriesTheServicesSessionKey)
{
    // Sets password 1234 and the first company, picks the instalment label for "06" on the same
    // page, then clicks 1000 on the window.
    const std::string autoLines = "dialog 3200 set 3203=1234 select 3202=" + company(0) + "\n"
                                  "dialog 3200 select 3204=" + utf8(zan::modkit::InstalmentLabel("06", false)) + "\n"
                                  "dialog 129 click 1000\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "isp"}, {"quotabase", "3:6"}}, .price = "5000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    EXPECT_TRUE(pay.boxes.empty()) << pay.Shown();
    EXPECT_EQ(pay.Result("paymethod"), "VCard");
    EXPECT_EQ(pay.Result("cardcode"), "11");
    EXPECT_EQ(pay.Result("cardquota"), "06");
    EXPECT_EQ(pay.Result("quotainterest"), "0");
    EXPECT_EQ(pay.Result("sessionkey"), kSessionKey);
    EXPECT_EQ(pay.Result("uid"), "DEFAULTUSR");
    // EncryptAlgorithm is NONE, so Data is the plain form of the card fields, escaped once more.
    // For example "cardcode=11&quota=06&quotainterest=0" becomes
    // "cardcode%3d11%26quota%3d06%26quotainterest%3d0".
    EXPECT_EQ(pay.Result("encrypted"),
              std::string("Version=4.1&PayMethod=VCard&VCode=11&VQuota=06&VNoint=0&RsaKeyNum=1&EncryptAlgorithm=NONE"
                          "&SignAlgorithm=SHA1WithRSAEncryption&VSessionKey=") +
                  kSessionKey + "&Data=cardcode%3d11%26quota%3d06%26quotainterest%3d0");
    auto forms = authRequests();
    ASSERT_EQ(forms.size(), 1u);
    // Exactly four fields reach the service, with the digits the buyer typed as the password.
    EXPECT_EQ(forms[0], (std::map<std::string, std::string>{
                            {"mid", "shop01"}, {"price", "5000"}, {"cardcode", "11"}, {"password", "1234"}}));
}

TEST_F(IspModule, WrongPasswordIsToldAndTheSecondTryPays)
{
    // The first try uses 9999 and gets 2001. The box is dismissed and page 3200 is dumped, then
    // 1234 is typed and OK is clicked again, with the company still chosen from the first try.
    const std::string autoLines = "dialog 3200 set 3203=9999 select 3202=" + company(1) + "\n"
                                  "dialog 129 click 1000\n"
                                  "msgbox OK\n"
                                  "dump 3200\n"
                                  "dialog 3200 set 3203=1234\n"
                                  "dialog 129 click 1000\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "isp"}}, .price = "5000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    ASSERT_EQ(pay.boxes.size(), 1u) << pay.Shown();
    EXPECT_EQ(pay.boxes[0], utf8(texts::kWrongPassword));
    // The wrong password was taken off the page.
    EXPECT_TRUE(pay.Printed("control: 3200 3203 ve- ")) << pay.Shown();
    EXPECT_EQ(pay.reply, "SUCCESS") << pay.Shown();
    EXPECT_EQ(pay.Result("cardcode"), "06");
    // One auth request per click on 1000: the refused one and the one that paid.
    EXPECT_EQ(authRequests().size(), 2u);
}

TEST_F(IspModule, ServiceDownIsToldOnThePageAndTheBuyerCancels)
{
    // Replaces the fixture's handler for this test only, so every auth call gets status 503.
    mod.rig.server.Serve("/service/isp/auth", Reply::Status(503));
    const std::string autoLines = "dialog 3200 set 3203=1234 select 3202=" + company(0) + "\n"
                                  "dialog 129 click 1000\n"
                                  "msgbox OK\n"  // the network library's own box about the failure
                                  "dump 3200\n"
                                  "dialog 129 click 1014\n";
    ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "isp"}}, .price = "5000", .results = kResults}, autoLines);
    ASSERT_EQ(pay.process.status, 0) << pay.Shown();
    // The one box is the network library's. The module's own message goes to control 3205 on the
    // page instead of a second box.
    EXPECT_EQ(pay.boxes.size(), 1u) << pay.Shown();
    EXPECT_TRUE(pay.Printed("control: 3200 3205 ve- " + utf8(texts::kServiceDown))) << pay.Shown();
    // ERROR comes from the cancel click (1014) after the failure, and none of the card results is
    // filled.
    EXPECT_EQ(pay.reply, "ERROR") << pay.Shown();
    EXPECT_EQ(pay.Result("sessionkey"), "");
    EXPECT_EQ(pay.Result("cardcode"), "");
    EXPECT_EQ(pay.Result("encrypted"), "");
}

TEST_F(IspModule, PageChecksComeBeforeAnyServiceCall)
{
    struct Case {
        const char* name;
        std::string line;
        const char* message;
    };
    // A password with a letter gets the same message as an empty password.
    const Case cases[] = {
        {"no company", "dialog 3200 set 3203=1234\n", texts::kChooseCompany},
        {"no password", "dialog 3200 select 3202=" + company(0) + "\n", texts::kEnterPassword},
        {"letters", "dialog 3200 set 3203=12a4 select 3202=" + company(0) + "\n", texts::kEnterPassword},
    };
    for (const Case& c : cases) {
        // The fixture lives across the loop, so requests are cleared for each case; otherwise a
        // call made in one case would be counted in the next.
        mod.rig.server.ClearRequests();
        ModuleRun pay = mod.Pay({.fields = {{"gopaymethod", "isp"}}, .price = "5000", .results = kResults},
                                c.line + "dialog 129 click 1000\nmsgbox OK\ndialog 129 click 1014\n");
        ASSERT_EQ(pay.boxes.size(), 1u) << c.name << pay.Shown();
        EXPECT_EQ(pay.boxes[0], utf8(c.message)) << c.name;
        EXPECT_EQ(pay.reply, "ERROR") << c.name;
        EXPECT_TRUE(authRequests().empty()) << c.name;
    }
}

}  // namespace
}  // namespace zantest
