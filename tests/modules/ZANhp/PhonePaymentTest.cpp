// The phone payment through the real payment window in a zanpay process:
// the module's three pages driven by an --auto script, against a loopback
// phone service that answers the demo server's contract (the call counts as
// answered at the second status question).

#include <algorithm>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "PaymentRig.h"
#include "PhoneTexts.h"
#include "fx/Codepage.h"

namespace {

using zantest::PaymentRig;
using zantest::Reply;
using zantest::Request;

constexpr const char* kCode = "123456";
constexpr const char* kTid = "00112233aabbccdd";

std::string Decoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> FormOf(const std::string& body)
{
    std::map<std::string, std::string> form;
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        std::string pair = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        size_t equals = pair.find('=');
        if (equals != std::string::npos)
            form[Decoded(pair.substr(0, equals))] = Decoded(pair.substr(equals + 1));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return form;
}

// The phone service of the contract, recording what it was asked.
class PhoneService {
public:
    explicit PhoneService(zantest::TestServer& server)
    {
        server.Handle("/service/hp/request", [this](const Request& r) { return request(FormOf(r.body)); });
        server.Handle("/service/hp/status", [this](const Request& r) { return status(FormOf(r.body)); });
        server.Handle("/service/hp/confirm", [this](const Request& r) { return confirm(FormOf(r.body)); });
    }
    std::map<std::string, std::string> requested;
    std::vector<std::string> confirmedCodes;  // every code the buyer sent
    bool confirmed = false;

private:
    Reply request(const std::map<std::string, std::string>& form)
    {
        std::lock_guard lock(m_mutex);
        requested = form;
        return Reply::Ok("result=0000\ntid=" + std::string(kTid) + "\n");
    }
    Reply status(const std::map<std::string, std::string>& form)
    {
        std::lock_guard lock(m_mutex);
        if (form.count("tid") == 0 || form.at("tid") != kTid)
            return Reply::Ok("result=4003\n");
        return Reply::Ok(++m_polls >= 2 ? "result=0000\nstate=called\n" : "result=0000\nstate=wait\n");
    }
    Reply confirm(const std::map<std::string, std::string>& form)
    {
        std::lock_guard lock(m_mutex);
        confirmedCodes.push_back(form.count("code") ? form.at("code") : "");
        if (form.count("tid") == 0 || form.at("tid") != kTid)
            return Reply::Ok("result=4003\n");
        if (form.at("code") != kCode)
            return Reply::Ok("result=4004\n");
        confirmed = true;
        return Reply::Ok("result=0000\n");
    }
    std::mutex m_mutex;
    int m_polls = 0;
};

std::string Script(const PaymentRig& rig)
{
    return "0\t" + rig.PluginUrl() + "\n"
           "2\tmid\tshop01\n2\tprice\t15000\n2\tgoodname\tmouse\n2\tgopaymethod\tHPP\n2\treqsign\tnoconfirm\n"
           "4\n3\tpaymethod\n3\tencrypted\n3\tsessionkey\n1\n";
}

constexpr const char* kNumberPage =
    "dialog 3800 set 3801=010-1234-5678 select 3802=KTF click 3803\n"
    "dialog 129 click 1013\n";

// The replies of the script's command 4 and of its three command 3 calls.
struct Outcome {
    std::string payment, payMethod, encrypted, sessionKey;
};
std::optional<Outcome> OutcomeOf(const zantest::ZanpayResult& r)
{
    std::vector<std::string> replies;
    for (const std::string& line : r.out)
        if (auto text = zantest::ReplyText(line))
            replies.push_back(*text);
    if (replies.size() != 11)  // commands 0, 2 (five), 4, 3 (three), 1
        return std::nullopt;
    return Outcome{replies[6], replies[7], replies[8], replies[9]};
}

// How many message boxes of this module text zanpay reported.
size_t BoxesSaying(const zantest::ZanpayResult& r, const char* cp949)
{
    const std::string line = "msgbox: " + fx::Cp949ToUtf8(cp949);
    return size_t(std::count_if(r.out.begin(), r.out.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
}

class PhonePayment : public ::testing::Test {
protected:
    void SetUp() override { rig.root.install("modules/ZANhp.dll"); }
    PaymentRig rig;
};

TEST_F(PhonePayment, PaysThroughTheArsCallWithoutACipherStep)
{
    PhoneService service(rig.server);
    const auto r = rig.Pay(Script(rig), std::string(kNumberPage) +
                                            "dialog 3820 set 3823=123456\n"
                                            "dialog 129 click 1000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto outcome = OutcomeOf(r);
    ASSERT_TRUE(outcome) << r.err;
    EXPECT_EQ(outcome->payment, "SUCCESS") << r.err;
    EXPECT_EQ(outcome->payMethod, "HPP");
    EXPECT_EQ(outcome->encrypted, "hnumber=01012345678&authnumber=123456&carrier=KTF&tid=" + std::string(kTid));
    EXPECT_EQ(outcome->sessionKey, "");  // no cipher step: the phone company took the payment
    EXPECT_EQ(service.requested, (std::map<std::string, std::string>{
                                     {"mid", "shop01"}, {"price", "15000"}, {"phone", "01012345678"}, {"carrier", "KTF"}}));
    EXPECT_EQ(service.confirmedCodes, std::vector<std::string>{kCode});
    EXPECT_GE(rig.RequestsFor("/service/hp/status"), 2u);
    // The pages in their order.
    auto at = [&](const char* line) { return std::find(r.out.begin(), r.out.end(), line) - r.out.begin(); };
    EXPECT_LT(at("dialog: 3800"), at("dialog: 3810"));
    EXPECT_LT(at("dialog: 3810"), at("dialog: 3820"));
    EXPECT_LT(at("dialog: 3820"), long(r.out.size()));
}

TEST_F(PhonePayment, AWrongAuthorisationNumberIsRefusedAndThePageStays)
{
    PhoneService service(rig.server);
    const auto r = rig.Pay(Script(rig), std::string(kNumberPage) +
                                            "dialog 3820 set 3823=654321\n"
                                            "dialog 129 click 1000\n"
                                            "msgbox OK\n"
                                            "dump 3820\n"
                                            "dialog 129 click 1014\n");
    const auto outcome = OutcomeOf(r);
    ASSERT_TRUE(outcome) << r.err;
    EXPECT_EQ(outcome->payment, "ERROR");
    EXPECT_EQ(outcome->encrypted, "");  // nothing paid, nothing left
    EXPECT_EQ(BoxesSaying(r, zan::phone::texts::kWrongAuthNumber), 1u) << r.err;
    EXPECT_EQ(service.confirmedCodes, std::vector<std::string>{"654321"});
    EXPECT_FALSE(service.confirmed);
    // Still the number page, the wrong number cleared for another try.
    EXPECT_NE(std::find(r.out.begin(), r.out.end(), "control: 3820 3823 ve- "), r.out.end()) << r.err;
}

struct NumberPageFault {
    const char* name;
    const char* line;      // fills the number page
    const char* message;   // the refusal the buyer sees
};

class PhoneNumberPage : public PhonePayment, public ::testing::WithParamInterface<NumberPageFault> {};

TEST_P(PhoneNumberPage, RefusesOnNextAndAsksNothing)
{
    PhoneService service(rig.server);
    const auto r = rig.Pay(Script(rig), std::string(GetParam().line) + "\n"
                                        "dialog 129 click 1013\n"
                                        "msgbox OK\n"
                                        "dialog 129 click 1014\n");
    const auto outcome = OutcomeOf(r);
    ASSERT_TRUE(outcome) << r.err;
    EXPECT_EQ(outcome->payment, "ERROR");
    EXPECT_EQ(BoxesSaying(r, GetParam().message), 1u) << r.err;
    EXPECT_EQ(rig.RequestsFor("/service/hp/request"), 0u);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), "dialog: 3810"), 0);
    EXPECT_EQ(r.err.find("waited"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PhoneNumberPage,
    ::testing::Values(
        NumberPageFault{"LandLineNumber", "dialog 3800 set 3801=02-123-4567 select 3802=SKT click 3803",
                        zan::phone::texts::kBadPhone},
        NumberPageFault{"TooShort", "dialog 3800 set 3801=010123 select 3802=SKT click 3803",
                        zan::phone::texts::kBadPhone},
        NumberPageFault{"NoCarrier", "dialog 3800 set 3801=01012345678 click 3803", zan::phone::texts::kNoCarrier},
        NumberPageFault{"NotAgreed", "dialog 3800 set 3801=01012345678 select 3802=LGT",
                        zan::phone::texts::kNotAgreed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhonePayment, AServiceThatIsDownIsToldAndTheBuyerCancels)
{
    rig.server.Serve("/service/hp/request", Reply::Status(503, "down"));
    const auto r = rig.Pay(Script(rig), std::string(kNumberPage) +
                                            "msgbox OK\n"
                                            "msgbox OK\n"
                                            "dump 3800\n"
                                            "dialog 129 click 1014\n");
    const auto outcome = OutcomeOf(r);
    ASSERT_TRUE(outcome) << r.err;
    EXPECT_EQ(outcome->payment, "ERROR");
    EXPECT_EQ(outcome->encrypted, "");
    EXPECT_EQ(BoxesSaying(r, zan::phone::texts::kServiceDown), 1u) << r.err;
    // The page stayed, with what the buyer typed.
    EXPECT_NE(std::find(r.out.begin(), r.out.end(), "control: 3800 3801 ve- 010-1234-5678"), r.out.end()) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), "dialog: 3810"), 0);
}

}  // namespace
