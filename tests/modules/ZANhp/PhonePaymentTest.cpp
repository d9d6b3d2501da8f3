// The phone payment through the real payment window in a zanpay process:
// the module's three pages driven by an --auto script, against a loopback
// phone service that answers the demo server's contract (the call counts as
// answered at the second status question).

#include <algorithm>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "ModuleRig.h"
#include "PhoneTexts.h"

namespace {

using zantest::FormFields;
using zantest::ModuleRun;
using zantest::Reply;
using zantest::Request;

// The only authorisation number `confirm` accepts; the buyer types it into control 3823 on page
// 3820.
constexpr const char* kCode = "123456";
// The transaction id `request` hands out, which `status` and `confirm` require back and which ends
// up in the payment data.
constexpr const char* kTid = "00112233aabbccdd";

// The phone service of the contract, recording what it was asked.
class PhoneService {
public:
    // The three handlers capture `this`, so each test builds the service on its stack before
    // calling Pay and keeps it until the run's results have been read.
    explicit PhoneService(zantest::TestServer& server)
    {
        server.Handle("/service/hp/request", [this](const Request& r) { return request(FormFields(r.body)); });
        server.Handle("/service/hp/status", [this](const Request& r) { return status(FormFields(r.body)); });
        server.Handle("/service/hp/confirm", [this](const Request& r) { return confirm(FormFields(r.body)); });
    }
    // The form of the latest `request` call only: each call overwrites it.
    std::map<std::string, std::string> requested;
    // Filled before any check, so a confirm with a wrong tid or code is recorded too; a form
    // without "code" is recorded as "".
    std::vector<std::string> confirmedCodes;  // every code the buyer sent
    bool confirmed = false;

private:
    // Succeeds whatever the form holds, always answering result 0000 with kTid.
    Reply request(const std::map<std::string, std::string>& form)
    {
        // Every handler takes m_mutex before it touches the recorded fields, and the test reads
        // those fields only after Pay has returned.
        std::lock_guard lock(m_mutex);
        requested = form;
        return Reply::Ok("result=0000\ntid=" + std::string(kTid) + "\n");
    }
    Reply status(const std::map<std::string, std::string>& form)
    {
        std::lock_guard lock(m_mutex);
        // A missing or foreign tid is refused with result 4003, before the poll counter moves.
        if (form.count("tid") == 0 || form.at("tid") != kTid)
            return Reply::Ok("result=4003\n");
        // Only polls with the right tid count: the first answers "wait", the second and any later
        // one "called". So the module must ask at least twice, which the first test checks against
        // the server's request count.
        return Reply::Ok(++m_polls >= 2 ? "result=0000\nstate=called\n" : "result=0000\nstate=wait\n");
    }
    Reply confirm(const std::map<std::string, std::string>& form)
    {
        std::lock_guard lock(m_mutex);
        confirmedCodes.push_back(form.count("code") ? form.at("code") : "");
        // The tid check follows the recording above, so a wrong tid still leaves its code in
        // confirmedCodes.
        if (form.count("tid") == 0 || form.at("tid") != kTid)
            return Reply::Ok("result=4003\n");
        if (form.at("code") != kCode)
            return Reply::Ok("result=4004\n");
        // Set only when both the tid and the code match.
        confirmed = true;
        return Reply::Ok("result=0000\n");
    }
    std::mutex m_mutex;
    int m_polls = 0;
};

// Types a dashed number, picks a carrier and clicks 3803, then presses 1013 to go on. The
// NotAgreed case below leaves out the click on 3803 and is refused with kNotAgreed.
constexpr const char* kNumberPage =
    "dialog 3800 set 3801=010-1234-5678 select 3802=KTF click 3803\n"
    "dialog 129 click 1013\n";

// The buyer was refused once, by a box saying `cp949`, and cancelled:
// nothing paid.
void ExpectRefusedAndCancelled(const ModuleRun& run, const char* cp949)
{
    // An ASSERT failing here returns from this helper only; the calling test goes on to its own
    // checks.
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.reply, "ERROR");
    EXPECT_EQ(run.Result("encrypted"), "");
    EXPECT_EQ(run.TimesSaid(cp949), 1u) << run.Shown();
}

class PhonePayment : public ::testing::Test {
protected:
    // Every phone run forces the "HPP" method at a price of 15000.
    ModuleRun Pay(const std::string& autoLines) const
    {
        return mod.Pay({.fields = {{"gopaymethod", "HPP"}}, .price = "15000"}, autoLines);
    }
    zantest::ModuleRig mod{"ZANhp"};
};

TEST_F(PhonePayment, PaysThroughTheArsCallWithoutACipherStep)
{
    // Built before Pay, so the handlers are in place before the window's first request.
    PhoneService service(mod.rig.server);
    const ModuleRun run = Pay(std::string(kNumberPage) +
                              "dialog 3820 set 3823=123456\n"
                              "dialog 129 click 1000\n");
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    EXPECT_EQ(run.reply, "SUCCESS") << run.Shown();
    EXPECT_EQ(run.Result("paymethod"), "HPP");
    // The phone number arrives as bare digits, with kTid from the service appended last.
    EXPECT_EQ(run.Result("encrypted"), "hnumber=01012345678&authnumber=123456&carrier=KTF&tid=" + std::string(kTid));
    EXPECT_EQ(run.Result("sessionkey"), "");  // no cipher step: the phone company took the payment
    // The service was sent the number without dashes, along with the merchant id, the price and
    // the carrier.
    EXPECT_EQ(service.requested, (std::map<std::string, std::string>{
                                     {"mid", "shop01"}, {"price", "15000"}, {"phone", "01012345678"}, {"carrier", "KTF"}}));
    EXPECT_EQ(service.confirmedCodes, std::vector<std::string>{kCode});
    EXPECT_GE(mod.rig.RequestsFor("/service/hp/status"), 2u);
    // The pages in their order.
    auto at = [&](const char* id) {
        // The index of the first "dialog: <id>" line, or dialogs.size() when the page never
        // appeared. The last check below therefore proves 3820 was shown at all, and the two
        // before it prove the order 3800, 3810, 3820.
        return std::find(run.dialogs.begin(), run.dialogs.end(), std::string("dialog: ") + id) - run.dialogs.begin();
    };
    EXPECT_LT(at("3800"), at("3810"));
    EXPECT_LT(at("3810"), at("3820"));
    EXPECT_LT(at("3820"), long(run.dialogs.size()));
}

TEST_F(PhonePayment, AWrongAuthorisationNumberIsRefusedAndThePageStays)
{
    PhoneService service(mod.rig.server);
    // 654321 differs from kCode, so `confirm` answers 4004; the dump after the box shows the state
    // of page 3820 before the cancel.
    const ModuleRun run = Pay(std::string(kNumberPage) +
                              "dialog 3820 set 3823=654321\n"
                              "dialog 129 click 1000\n"
                              "msgbox OK\n"
                              "dump 3820\n"
                              "dialog 129 click 1014\n");
    ExpectRefusedAndCancelled(run, zan::phone::texts::kWrongAuthNumber);
    // The wrong code was sent exactly once; the refusal did not send it again.
    EXPECT_EQ(service.confirmedCodes, std::vector<std::string>{"654321"});
    EXPECT_FALSE(service.confirmed);
    // Still the number page, the wrong number cleared for another try.
    EXPECT_TRUE(run.Printed("control: 3820 3823 ve- ")) << run.Shown();
}

struct NumberPageFault {
    const char* name;
    const char* line;      // fills the number page
    const char* message;   // the refusal the buyer sees
};
void PrintTo(const NumberPageFault& c, std::ostream* out) { *out << c.name; }

// Inherits Pay and the rig from PhonePayment; each row brings only its own fill line and its
// expected refusal.
class PhoneNumberPage : public PhonePayment, public ::testing::WithParamInterface<NumberPageFault> {};

TEST_P(PhoneNumberPage, RefusesOnNextAndAsksNothing)
{
    // Registered so that any request would be recorded; the checks below require that none was
    // made and that page 3810 never appeared.
    PhoneService service(mod.rig.server);
    const ModuleRun run = Pay(std::string(GetParam().line) + "\n"
                              "dialog 129 click 1013\n"
                              "msgbox OK\n"
                              "dialog 129 click 1014\n");
    ExpectRefusedAndCancelled(run, GetParam().message);
    EXPECT_EQ(mod.rig.RequestsFor("/service/hp/request"), 0u);
    EXPECT_EQ(run.TimesShown("3810"), 0u);
    // Nothing on stderr says "waited".
    EXPECT_EQ(run.process.err.find("waited"), std::string::npos) << run.process.err;
}

// Two rows are refused for the number ("02" does not start a mobile number; "010123" is too
// short). One is refused for a missing `select 3802`, and one for a missing `click 3803`.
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
    // No PhoneService here: the request path answers HTTP 503 instead.
    mod.rig.server.Serve("/service/hp/request", Reply::Status(503, "down"));
    const ModuleRun run = Pay(std::string(kNumberPage) +
                              "msgbox OK\n"
                              "msgbox OK\n"
                              "dump 3800\n"
                              "dialog 129 click 1014\n");
    // The script answers two boxes, and exactly one of them carries kServiceDown.
    ExpectRefusedAndCancelled(run, zan::phone::texts::kServiceDown);
    // The page stayed, with what the buyer typed.
    EXPECT_TRUE(run.Printed("control: 3800 3801 ve- 010-1234-5678")) << run.Shown();
    // The failed request never led to page 3810.
    EXPECT_EQ(run.TimesShown("3810"), 0u);
}

}  // namespace
