// The ISP module in the payment window, against a loopback ISP service that
// keeps the service contract: password 1234 for every card code, a session
// key for the mid, price and card code, 2001 for a wrong password.
#include <gtest/gtest.h>

#include <algorithm>

#include "IspTexts.h"
#include "ModuleRig.h"
#include "fx/Codepage.h"
#include "modules/kit/Instalments.h"

namespace zantest {
namespace {

namespace texts = zan::ispmodule::texts;

const std::vector<std::string> kResults = {"paymethod", "encrypted", "sessionkey", "cardcode", "cardquota",
                                           "quotainterest", "uid"};
constexpr const char* kSessionKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kIssuer = "\xBF\xA1\xC0\xCC\xBD\xC3\xC7\xC1";  // an issuer name in CP949

std::string utf8(std::string_view cp949) { return fx::Cp949ToUtf8(cp949); }
std::string company(size_t i) { return utf8(texts::IspCompanies()[i].name); }

// The form fields of a request body (percent-decoded).
std::map<std::string, std::string> formOf(const std::string& body)
{
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        std::string pair = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        size_t eq = pair.find('=');
        std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1), plain;
        for (size_t i = 0; i < value.size(); ++i)
            if (value[i] == '%' && i + 2 < value.size()) {
                plain += char(std::stoi(value.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                plain += value[i];
            }
        fields[pair.substr(0, eq)] = plain;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return fields;
}

class IspModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(mod.rig.installStatus, 0) << mod.rig.installOutput;
        mod.rig.server.Handle("/service/isp/auth", [](const Request& request) {
            auto form = formOf(request.body);
            if (form["mid"].empty() || form["price"].empty() || form["cardcode"].size() != 2)
                return Reply::Ok("result=2002\n");
            if (form["password"] != "1234")
                return Reply::Ok("result=2001\n");
            return Reply::Ok(std::string("result=0000\nvcardname=") + kIssuer + "\nsessionkey=" + kSessionKey + "\n");
        });
    }
    std::vector<std::map<std::string, std::string>> authRequests() const
    {
        std::vector<std::map<std::string, std::string>> forms;
        for (const Request& request : mod.rig.server.Requests())
            if (request.path == "/service/isp/auth")
                forms.push_back(formOf(request.body));
        return forms;
    }
    ModuleRig mod{"KVPvcd41"};
};

TEST_F(IspModule, AuthenticatedPaymentCarriesTheServicesSessionKey)
{
    const std::string autoLines = "dialog 3200 set 3203=1234 select 3202=" + company(0) + "\n"
                                  "dialog 3200 select 3204=" + utf8(zan::modkit::InstalmentLabel("06", false)) + "\n"
                                  "dialog 129 click 1000\n";
    ModulePay pay = mod.Pay("5000", {{"gopaymethod", "isp"}, {"quotabase", "3:6"}}, kResults, autoLines);
    ASSERT_EQ(pay.run.status, 0) << pay.Shown();
    EXPECT_EQ(pay.answer, "SUCCESS") << pay.Shown();
    EXPECT_TRUE(pay.boxes.empty()) << pay.Shown();
    EXPECT_EQ(pay.results["paymethod"], "VCard");
    EXPECT_EQ(pay.results["cardcode"], "11");
    EXPECT_EQ(pay.results["cardquota"], "06");
    EXPECT_EQ(pay.results["quotainterest"], "0");
    EXPECT_EQ(pay.results["sessionkey"], kSessionKey);
    EXPECT_EQ(pay.results["uid"], "DEFAULTUSR");
    EXPECT_EQ(pay.results["encrypted"],
              std::string("Version=4.1&PayMethod=VCard&VCode=11&VQuota=06&VNoint=0&RsaKeyNum=1&EncryptAlgorithm=NONE"
                          "&SignAlgorithm=SHA1WithRSAEncryption&VSessionKey=") +
                  kSessionKey + "&Data=cardcode%3d11%26quota%3d06%26quotainterest%3d0");
    auto forms = authRequests();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0], (std::map<std::string, std::string>{
                            {"mid", "shop01"}, {"price", "5000"}, {"cardcode", "11"}, {"password", "1234"}}));
}

TEST_F(IspModule, WrongPasswordIsToldAndTheSecondTryPays)
{
    const std::string autoLines = "dialog 3200 set 3203=9999 select 3202=" + company(1) + "\n"
                                  "dialog 129 click 1000\n"
                                  "msgbox OK\n"
                                  "dump 3200\n"
                                  "dialog 3200 set 3203=1234\n"
                                  "dialog 129 click 1000\n";
    ModulePay pay = mod.Pay("5000", {{"gopaymethod", "isp"}}, kResults, autoLines);
    ASSERT_EQ(pay.run.status, 0) << pay.Shown();
    ASSERT_EQ(pay.boxes.size(), 1u) << pay.Shown();
    EXPECT_EQ(pay.boxes[0], utf8(texts::kWrongPassword));
    // The wrong password was taken off the page.
    EXPECT_NE(std::find(pay.run.out.begin(), pay.run.out.end(), "control: 3200 3203 ve- "), pay.run.out.end())
        << pay.Shown();
    EXPECT_EQ(pay.answer, "SUCCESS") << pay.Shown();
    EXPECT_EQ(pay.results["cardcode"], "06");
    EXPECT_EQ(authRequests().size(), 2u);
}

TEST_F(IspModule, ServiceDownIsToldOnThePageAndTheBuyerCancels)
{
    mod.rig.server.Serve("/service/isp/auth", Reply::Status(503));
    const std::string autoLines = "dialog 3200 set 3203=1234 select 3202=" + company(0) + "\n"
                                  "dialog 129 click 1000\n"
                                  "msgbox OK\n"  // the network library's own box about the failure
                                  "dump 3200\n"
                                  "dialog 129 click 1014\n";
    ModulePay pay = mod.Pay("5000", {{"gopaymethod", "isp"}}, kResults, autoLines);
    ASSERT_EQ(pay.run.status, 0) << pay.Shown();
    EXPECT_EQ(pay.boxes.size(), 1u) << pay.Shown();
    EXPECT_NE(std::find(pay.run.out.begin(), pay.run.out.end(),
                        "control: 3200 3205 ve- " + utf8(texts::kServiceDown)),
              pay.run.out.end())
        << pay.Shown();
    EXPECT_EQ(pay.answer, "ERROR") << pay.Shown();
    EXPECT_EQ(pay.results["sessionkey"], "");
    EXPECT_EQ(pay.results["cardcode"], "");
    EXPECT_EQ(pay.results["encrypted"], "");
}

TEST_F(IspModule, PageChecksComeBeforeAnyServiceCall)
{
    struct Case {
        const char* name;
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"no company", "dialog 3200 set 3203=1234\n", texts::kChooseCompany},
        {"no password", "dialog 3200 select 3202=" + company(0) + "\n", texts::kEnterPassword},
        {"letters", "dialog 3200 set 3203=12a4 select 3202=" + company(0) + "\n", texts::kEnterPassword},
    };
    for (const Case& c : cases) {
        mod.rig.server.ClearRequests();
        ModulePay pay = mod.Pay("5000", {{"gopaymethod", "isp"}}, kResults,
                                c.line + "dialog 129 click 1000\nmsgbox OK\ndialog 129 click 1014\n");
        ASSERT_EQ(pay.boxes.size(), 1u) << c.name << pay.Shown();
        EXPECT_EQ(pay.boxes[0], utf8(c.message)) << c.name;
        EXPECT_EQ(pay.answer, "ERROR") << c.name;
        EXPECT_TRUE(authRequests().empty()) << c.name;
    }
}

}  // namespace
}  // namespace zantest
