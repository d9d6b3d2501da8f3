// The payment window driven as a buyer would: a real ZANnet asking a
// loopback server for the merchant information, the test method modules
// (tests/support/modules) loaded from a temporary system directory, and the
// dialog reached through the automation seam and clicked by id.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "TestServer.h"
#include "fx/Automation.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Button.h"
#include "main/res/Resources.h"
#include "main/window/PaymentControls.h"
#include "main/window/PaymentWindow.h"
#include "main/window/WindowTexts.h"

namespace {

using namespace zan::main;
namespace mod = zan::module;

// The nine payment-method buttons in template order. Position i of an EnabledMethods string or of
// ReplyCase.enabledAtSetUp is kMethodButtons[i], so "110100000" means only 1027, 1028 and 1030 are
// enabled. The tests show 1027 as the card, 1028 as Isp, 1029 as the account and 1030 as the phone
// method.
constexpr int kMethodButtons[] = {1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035};

// Drives one payment window: the steps run in order once the start timer
// has fired, each after everything posted before it has run; boxes are
// recorded and take their default button.
class Driver : public fx::AutomationObserver {
public:
    using Step = std::function<void(PaymentWindow&)>;

    // Steps run one per OnModalDialog call, in the order they were added. Returning *this lets a
    // test chain then() calls.
    Driver& then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // Runs before the start timer fires (set-up is done).
    Driver& atSetUp(Step step)
    {
        // Only one set-up step is kept; a second call replaces the first.
        m_atSetUp = std::move(step);
        return *this;
    }

    // Texts are kept in arrival order so tests can compare them with the window texts. Returning
    // the style's default answer closes the box with no one there to press a button.
    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override
    {
        boxes.push_back(box.text.str());
        return fx::DefaultAnswer(box.style);
    }

    // A modal dialog is shown once its set-up is done, before its timers run.
    void OnDialogShown(Dialog& dialog) override
    {
        // Dialogs that are not a PaymentWindow are ignored, and so is a driver with no set-up
        // step.
        if (auto* window = dynamic_cast<PaymentWindow*>(&dialog); window && m_atSetUp)
            m_atSetUp(*window);
    }

    // Called again and again while the modal loop runs, and it does at most one step per call.
    // This is what makes each step see the effects of the one before it.
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int) override
    {
        auto* window = dynamic_cast<PaymentWindow*>(&dialog);
        if (!window)
            return fx::DialogAnswer::NotHandled;
        // Until the start timer has fired, Wait keeps the script off a window whose first method
        // has not started.
        if (!window->IsStarted())
            return fx::DialogAnswer::Wait;
        // m_next is incremented before the step runs. If the step pumps messages and this method
        // is entered again, the following step runs rather than the same one a second time.
        if (m_next < m_steps.size()) {
            m_steps[m_next++](*window);
            return fx::DialogAnswer::Acted;
        }
        // The script is used up with the window still open.
        leftOpen = true;
        // Ending with kLeftOpen lets a test tell "script ran out with the window open" from a
        // window that ended itself with kPaid or kCancelled.
        dialog.EndDialog(kLeftOpen);
        return fx::DialogAnswer::Acted;
    }

    // Compared against DoModal's result; leftOpen records the same outcome as a flag.
    static constexpr int kLeftOpen = 77;
    std::vector<std::string> boxes;
    bool leftOpen = false;

private:
    Step m_atSetUp;
    std::vector<Step> m_steps;
    // Index of the next step in m_steps.
    size_t m_next = 0;
};

// Goes through ClickDlgItem, so the window handles it as a press of the button with that id.
void Click(PaymentWindow& w, int id) { w.ClickDlgItem(id); }

bool Shown(PaymentWindow& w, int id) { return w.GetDlgItem(id)->IsShown(); }
bool Enabled(PaymentWindow& w, int id) { return w.GetDlgItem(id)->IsWindowEnabled(); }
// Tests compare the result with 1 for a checked button and 0 for an unchecked one.
int Checked(PaymentWindow& w, int id) { return fx::Button(w.GetDlgItem(id)).GetCheck(); }

// OK, Next, Back, Cancel, as four letters ("ON-C": OK and Next shown, ...).
std::string Bottom(PaymentWindow& w)
{
    // For example, with OK hidden and Next, Back and Cancel shown, the result is "-NBC".
    std::string s;
    s += Shown(w, ids::kOk) ? 'O' : '-';
    s += Shown(w, ids::kNext) ? 'N' : '-';
    s += Shown(w, ids::kBack) ? 'B' : '-';
    s += Shown(w, ids::kCancel) ? 'C' : '-';
    return s;
}

std::string EnabledMethods(PaymentWindow& w)
{
    // One '1' or '0' per entry of kMethodButtons, in that order.
    std::string s;
    for (int id : kMethodButtons)
        s += Enabled(w, id) ? '1' : '0';
    return s;
}

class PaymentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before any window is built.
        fx::EnsureApplication();
        // Each test gets a fresh temporary root holding these modules.
        root.install("ZANnet.dll");
        root.install("ZANcrypto10.dll");
        // Each test module sits in its own build subfolder named after itself, with a DLL of the
        // same name.
        for (const char* name : {"ZANcd", "KVPvcd41", "ZANbank41", "ZANneti", "ZANocb41", "ZANhp", "ZANnemo",
                                 "ZANsp", "ZANmdx41", "winscard", "ZANcrypt32"})
            root.install(std::string("testmodules/") + name + "/" + name + ".dll");
        // Module downloads go to /plugin/ on the loopback server;
        // CancelIsIgnoredWhileADownloadRuns serves one there.
        session.pluginUrl = server.Url("/plugin/").c_str();
        // The mid shows up in the request body checked by SetUpReadsTheReply, and the price in
        // session.price.
        session.mid = "shop01";
        session.requestedPrice = "1000";
        // "before" is the value left in place when the reply does not change acceptOptions, as in
        // the Empty case.
        merchant.acceptOptions = "before";
        run.session = &session;
        run.merchant = &merchant;
        // Every test starts from an empty modules.ini, so each module answers with its defaults
        // until a test configures it.
        configure("");
    }

    // Replaces whatever kInfoPath served before. PaycoIsCopiedFromAReplyAndLeftAloneWithout relies
    // on this to give its second window a different reply.
    void serveReply(std::string reply) { server.Serve(kInfoPath, zantest::Reply::Ok(std::move(reply))); }

    // modules.ini: how the test modules answer.
    void configure(const std::string& ini)
    {
        // The temporary stream is flushed and closed at the end of this statement, before any
        // window reads the file. trunc drops the previous contents.
        std::ofstream(root.path() + "/modules.ini", std::ios::trunc) << ini;
    }
    std::vector<std::string> log() const
    {
        // A log that does not exist yet reads as no lines.
        std::ifstream in(root.path() + "/modules.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Log lines that start with `prefix` (e.g. "ZANcd.dll\tLoadDLL").
    std::vector<std::string> logged(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // rfind(prefix, 0) == 0 is a starts-with test. The prefix "ZANcd.dll\tLoadDLL" therefore
        // matches every step's load line, such as "...\tstep=0" and "...\tstep=1".
        for (const std::string& line : log())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    size_t count(const std::string& prefix) const { return logged(prefix).size(); }

    int runWindow(Driver& driver)
    {
        // The observer is installed only for this window's lifetime. The resource guard is held
        // for the same span.
        fx::ScopedAutomationObserver installed(&driver);
        fx::ModuleGuard guard(kResources);
        PaymentWindow window(run);
        const int result = window.DoModal();
        // Whatever way the window ended, it must already be destroyed by the time DoModal returns.
        EXPECT_FALSE(window.IsWindow());
        return result;
    }

    static constexpr const char* kInfoPath = "/zanwallet/ZANwallet.jsp";
    zantest::TempMachineRoot root;
    zantest::TestServer server;
    PaySession session{};
    MerchantInfo merchant{};
    // run points at session and merchant, so whatever the window writes there can be read by the
    // test after DoModal.
    PaymentRun run;
};

// ---- set-up against chosen merchant information replies --------------------

struct ReplyCase {
    const char* name;
    std::string reply;
    std::string title;          // empty: the default title
    std::string enabledAtSetUp; // the nine method buttons, template order
    // The window's Settings().optionFlag seen at set-up.
    int32_t optionFlag;
    std::string acceptOptions;  // MerchantInfo.acceptOptions afterwards
    // The banner control's text at set-up.
    std::string banner;
};
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

std::vector<ReplyCase> ReplyCases()
{
    // ListEnforced (option=1, paymethod=Card:HPP) leaves only 1027, 1028 and 1030 enabled and
    // rewrites acceptOptions to "VERIFY:NOSELF". ListNotEnforced (option=0) keeps all nine and
    // takes acceptmethod "OCB". Only Empty leaves acceptOptions "before" and the banner
    // "about:blank". The Huge cases send 1 << 20 = 1,048,576 characters, with and without keys.
    return {
        {"Empty", "", "", "111111111", 0, "before", "about:blank"},
        {"ListEnforced", "option=1|paymethod=Card:HPP|acceptmethod=|name=Shop", "Shop", "110100000", 1, "VERIFY:NOSELF",
         ""},
        {"ListNotEnforced", "option=0|paymethod=Card:HPP|acceptmethod=OCB|name=Shop", "Shop", "111111111", 0, "OCB",
         ""},
        {"NonNumericOption", "option=yes|paymethod=Card|name=N", "N", "111111111", 0, "VERIFY:NOSELF", ""},
        {"NoSeparators", "garbage without keys", "", "111111111", 0, "VERIFY:NOSELF", ""},
        {"Huge", "name=" + std::string(1 << 20, 'A'), std::string(1 << 20, 'A'), "111111111", 0, "VERIFY:NOSELF", ""},
        {"HugeWithoutSeparators", std::string(1 << 20, 'x'), "", "111111111", 0, "VERIFY:NOSELF", ""},
        {"MethodListWithoutSeparators", "option=1|paymethod=CardVcardAccount", "", "111000000", 1, "VERIFY:NOSELF", ""},
        {"BannerIsUrlNotNotice", "notice=http://n/|url=http://u/|payco=Y", "", "111111111", 0, "VERIFY:NOSELF",
         "http://u/"},
    };
}

// Runs SetUpReadsTheReply once per ReplyCase.
class MerchantReplyTest : public PaymentWindowTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(MerchantReplyTest, SetUpReadsTheReply)
{
    const ReplyCase& c = GetParam();
    serveReply(c.reply);
    Driver driver;
    std::string title, enabled, banner;
    // Shown flags start true and flag starts at -1, so a set-up step that never ran fails the
    // checks below.
    bool okShown = true, nextShown = true, hostShown = true;
    int32_t flag = -1;
    // Captures what set-up produced before the start timer fires.
    driver.atSetUp([&](PaymentWindow& w) {
        title = w.GetDlgItemText(ids::kTitle).str();
        enabled = EnabledMethods(w);
        banner = w.GetDlgItem(ids::kBanner)->GetWindowText().str();
        okShown = Shown(w, ids::kOk);
        nextShown = Shown(w, ids::kNext);
        hostShown = Shown(w, ids::kHostArea);
        flag = w.Settings().optionFlag;
        EXPECT_EQ(w.Loader().currentMethod, method::None) << "nothing starts before the timer";
    });
    // Ends the dialog straight away, so no page is asked about a Cancel.
    driver.then([](PaymentWindow& w) { w.EndDialog(kCancelled); });
    // Seeded with 5 so the check below shows that the window resets it to 0.
    session.combinedPointState = 5;
    EXPECT_EQ(runWindow(driver), kCancelled);

    EXPECT_EQ(title, c.title.empty() ? std::string(texts::kDefaultTitle) : c.title);
    EXPECT_EQ(enabled, c.enabledAtSetUp);
    EXPECT_EQ(flag, c.optionFlag);
    EXPECT_EQ(banner, c.banner);
    // At set-up OK, Next and the host area are all hidden, whatever the reply says.
    EXPECT_FALSE(okShown);
    EXPECT_FALSE(nextShown);
    EXPECT_FALSE(hostShown);
    EXPECT_EQ(merchant.acceptOptions.str(), c.acceptOptions);
    EXPECT_EQ(session.combinedPointState, 0);

    // The first request must be the merchant-information POST carrying the mid from SetUp.
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, kInfoPath);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "mid=shop01&reserved=reserved");
}

INSTANTIATE_TEST_SUITE_P(Replies, MerchantReplyTest, ::testing::ValuesIn(ReplyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentWindowTest, PaycoIsCopiedFromAReplyAndLeftAloneWithout)
{
    // Two windows in one test; merchant carries over from the first to the second.
    serveReply("payco=Y|name=S");
    Driver driver;
    driver.then([](PaymentWindow& w) { w.EndDialog(kCancelled); });
    runWindow(driver);
    EXPECT_EQ(merchant.payco.str(), "Y");

    // Seeding "kept" shows that a reply without payco leaves the field alone.
    merchant.payco = "kept";
    serveReply("");
    Driver again;
    again.then([](PaymentWindow& w) { w.EndDialog(kCancelled); });
    runWindow(again);
    EXPECT_EQ(merchant.payco.str(), "kept");
}

// ---- the start and the card method -----------------------------------------

TEST_F(PaymentWindowTest, EmptyReplyStartsOnTheCardMethod)
{
    serveReply("");
    Driver driver;
    // No step follows these checks, so the script runs out and the window ends with kLeftOpen.
    // "O--C" means only OK and Cancel are shown.
    driver.then([&](PaymentWindow& w) {
        EXPECT_EQ(w.Loader().currentMethod, method::Card);
        EXPECT_EQ(w.StartMethod(), method::Card);
        EXPECT_NE(w.Loader().moduleWindow, nullptr);
        EXPECT_EQ(Checked(w, 1027), 1);
        EXPECT_EQ(Bottom(w), "O--C");
        EXPECT_EQ(EnabledMethods(w), "111111111");
        EXPECT_EQ(session.price.str(), "1000");
        EXPECT_EQ(session.payMethod.str(), "Card");
    });
    EXPECT_EQ(runWindow(driver), Driver::kLeftOpen);
    // The card module is loaded at step 0 exactly once.
    EXPECT_EQ(count("ZANcd.dll\tLoadDLL\tstep=0"), 1u);
    // Released with the window.
    EXPECT_EQ(count("ZANcd.dll\trelease"), 1u);
}

TEST_F(PaymentWindowTest, ClickOnTheCurrentMethodChangesNothing)
{
    serveReply("");
    Driver driver;
    // The second step runs after the click has been handled.
    driver.then([](PaymentWindow& w) { Click(w, 1027); }).then([](PaymentWindow& w) {
        EXPECT_EQ(w.Loader().currentMethod, method::Card);
        EXPECT_EQ(Checked(w, 1027), 1);
        EXPECT_NE(w.Loader().moduleWindow, nullptr);
    });
    runWindow(driver);
    // A single load shows the click did not reload the card module.
    EXPECT_EQ(count("ZANcd.dll\tLoadDLL"), 1u);
}

TEST_F(PaymentWindowTest, SwitchingMethodsClosesTheOldPageAndMovesTheSelection)
{
    serveReply("");
    Driver driver;
    driver.then([](PaymentWindow& w) { Click(w, 1028); }).then([](PaymentWindow& w) {
        EXPECT_EQ(w.Loader().currentMethod, method::Isp);
        EXPECT_EQ(Checked(w, 1028), 1);
        EXPECT_EQ(Checked(w, 1027), 0);
        EXPECT_EQ(Bottom(w), "O--C");
    });
    runWindow(driver);
    const auto lines = log();
    // Index of the first log line with the prefix, or -1 when none matches.
    auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0)
                return int(i);
        return -1;
    };
    // The release must be logged at all before its order is compared with the Isp module's load.
    ASSERT_GE(at("ZANcd.dll\trelease"), 0);
    EXPECT_LT(at("ZANcd.dll\trelease"), at("KVPvcd41.dll\tLoadDLL"));
}

TEST_F(PaymentWindowTest, OkWithoutAPageAsksForAMethod)
{
    serveReply("");
    // page=0 makes the card module produce no page, which leaves moduleWindow null.
    configure("[ZANcd.dll]\npage=0\n");
    Driver driver;
    driver.then([](PaymentWindow& w) {
        EXPECT_EQ(w.Loader().moduleWindow, nullptr);
        Click(w, ids::kOk);
    });
    EXPECT_EQ(runWindow(driver), Driver::kLeftOpen);
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0], texts::kChooseMethod);
}

// ---- OK and the cipher step -------------------------------------------------

struct OkCase {
    const char* name;
    std::string ini;
    int result;
    // How many times ZANcrypt32.dll is expected to be loaded.
    size_t cipherCalls;
};
void PrintTo(const OkCase& c, std::ostream* out) { *out << c.name; }

class OkTest : public PaymentWindowTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkTest, OkOnTheCardPage)
{
    serveReply("");
    configure(GetParam().ini);
    Driver driver;
    driver.then([](PaymentWindow& w) { Click(w, ids::kOk); });
    EXPECT_EQ(runWindow(driver), GetParam().result);
    EXPECT_EQ(count("ZANcrypt32.dll\tLoadDLL"), GetParam().cipherCalls);
    // In every case the card page gets message 2024 once, whether or not the cipher step follows.
    EXPECT_EQ(count("ZANcd.dll\tmessage\t2024"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ok, OkTest,
                         ::testing::Values(OkCase{"Paid", "[ZANcrypt32.dll]\nanswers=1\n", kPaid, 1},
                                           OkCase{"CipherFails", "[ZANcrypt32.dll]\nanswers=0\n", kCancelled, 1},
                                           OkCase{"PageIncomplete", "[ZANcd.dll]\nok=0\n", Driver::kLeftOpen, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- module notifications ---------------------------------------------------

struct NotifyCase {
    const char* name;
    // A button id from kMethodButtons.
    int startButton;         // the method the buyer chooses first (0: stay on the card)
    uintptr_t code;
    intptr_t argument;
    int result;              // the dialog's end
    MethodNumber currentAfter;
    // Compared only when result is kLeftOpen.
    std::string bottomAfter;  // when still open
    std::string expectLog;    // a line prefix that must be logged (may be empty)
};
void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }

std::vector<NotifyCase> NotifyCases()
{
    using namespace mod::notify;
    // FinishedNow goes straight to the cipher step, while FinishedAsBack (argument 2) stays open
    // with all four bottom buttons hidden. LastPage ends with kPaid on the phone method (1030) but
    // stays open with "O-BC" on the account method (1029). Unknown codes such as 999 change
    // nothing.
    return {
        {"FinishedNow", 0, kFinished, 0, kPaid, method::None, "", "ZANcrypt32.dll\tLoadDLL\tstep=1"},
        {"FinishedAfterPause", 0, kFinished, 1, kPaid, method::None, "", "ZANcd.dll\trelease"},
        {"FinishedAsBack", 0, kFinished, 2, Driver::kLeftOpen, method::None, "----", ""},
        {"AdvanceCard", 0, kAdvance, 0, Driver::kLeftOpen, method::Card, "O--C", "ZANcd.dll\tLoadDLL\tstep=1"},
        {"Abort", 0, kAbort, 0, kCancelled, method::None, "", "ZANcd.dll\trelease"},
        {"ProgressWindow", 0, kProgressWindow, 0, Driver::kLeftOpen, method::Card, "O--C", ""},
        {"Unknown", 0, 999, 0, Driver::kLeftOpen, method::Card, "O--C", ""},
        {"ToIsp", 0, kToIsp, 0, Driver::kLeftOpen, method::Isp, "O--C", "KVPvcd41.dll\tLoadDLL\tstep=0"},
        {"LastPageMobile", 1030, kLastPage, 0, kPaid, method::None, "", ""},
        {"LastPageAccount", 1029, kLastPage, 0, Driver::kLeftOpen, method::Account, "O-BC", ""},
    };
}

class NotificationTest : public PaymentWindowTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(NotificationTest, Effect)
{
    const NotifyCase& c = GetParam();
    serveReply("");
    // The cipher module answers 1, so a finish that reaches the cipher step ends with kPaid.
    configure("[ZANcrypt32.dll]\nanswers=1\n");
    Driver driver;
    // Starts at -1 so a send that never happened fails the check; every case expects the
    // notification to return 1.
    intptr_t answer = -1;
    if (c.startButton)
        driver.then([&](PaymentWindow& w) { Click(w, c.startButton); });
    driver.then([&](PaymentWindow& w) { answer = fx::SendMessage(&w, mod::kNotify, c.code, c.argument); });
    // -2 is a sentinel distinct from every expected method value.
    MethodNumber current = -2;
    std::string bottom;
    // Reached only while the window is still open; after a notification that ends the dialog, this
    // step never runs.
    driver.then([&](PaymentWindow& w) {
        current = w.Loader().currentMethod;
        bottom = Bottom(w);
        if (c.code == mod::notify::kToIsp) {
            EXPECT_EQ(Checked(w, 1028), 1);
            EXPECT_EQ(Checked(w, 1027), 0);
        }
    });
    EXPECT_EQ(runWindow(driver), c.result);
    EXPECT_EQ(answer, 1);
    // current and bottom are meaningful only when the third step ran.
    if (c.result == Driver::kLeftOpen) {
        EXPECT_EQ(current, c.currentAfter);
        EXPECT_EQ(bottom, c.bottomAfter);
    }
    if (!c.expectLog.empty()) {
        EXPECT_GE(count(c.expectLog), 1u) << c.expectLog;
    }
    if (c.code == mod::notify::kLastPage && c.startButton == 1030) {
        // The cipher module must not appear in the log at all.
        EXPECT_EQ(count("ZANcrypt32.dll"), 0u) << "the phone payment needs no cipher step";
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, NotificationTest, ::testing::ValuesIn(NotifyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentWindowTest, AdvanceWithoutAPageDoesNothing)
{
    serveReply("");
    configure("[ZANcd.dll]\npage=0\n");
    Driver driver;
    // With no page, the advance, Next and Back all leave the step at 0 and cause no new load.
    driver.then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kAdvance, 0); })
        .then([](PaymentWindow& w) { Click(w, ids::kNext); })
        .then([](PaymentWindow& w) { Click(w, ids::kBack); })
        .then([](PaymentWindow& w) { EXPECT_EQ(w.Loader().step, 0); });
    EXPECT_EQ(runWindow(driver), Driver::kLeftOpen);
    EXPECT_EQ(count("ZANcd.dll\tLoadDLL"), 1u);
}

// ---- the account and mobile-phone flows ------------------------------------

TEST_F(PaymentWindowTest, AccountFlowForwardAndBack)
{
    serveReply("");
    Driver driver;
    std::vector<std::string> seen;
    // Records "step bottom methods", plus " mark" while ForceCancelMark is set, e.g. "2 ---C
    // 111111111".
    auto note = [&](PaymentWindow& w) {
        seen.push_back(std::to_string(w.Loader().step) + " " + Bottom(w) + " " + EnabledMethods(w) +
                       (w.ForceCancelMark() ? " mark" : ""));
    };
    driver.then([](PaymentWindow& w) { Click(w, 1029); })
        .then(note)                                                    // step 0: Next, Cancel
        .then([](PaymentWindow& w) { Click(w, ids::kNext); })
        .then(note)                                                    // step 1: Next, Back, Cancel
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kLastPage, 0); })
        .then(note)                                                    // OK in Next's place, Back
        .then([](PaymentWindow& w) { Click(w, ids::kOk); })
        .then(note)                                                    // step 2: buttons disabled
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kLastPage, 0); })
        .then([](PaymentWindow& w) { Click(w, ids::kOk); })
        .then(note)                                                    // step 3
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kLastPage, 0); })
        .then([](PaymentWindow& w) { Click(w, ids::kBack); })
        .then(note);                                                   // step 2 again, Cancel forced once
    EXPECT_EQ(runWindow(driver), Driver::kLeftOpen);
    // Steps 2 and 3 hide all four bottom buttons and disable all nine methods. Back from step 3
    // returns to step 2 with only Cancel shown and the methods enabled again.
    const std::vector<std::string> expected = {
        "0 -N-C 111111111",
        "1 -NBC 111111111",
        "1 O-BC 111111111",
        "2 ---- 000000000",
        "3 ---- 000000000",
        "2 ---C 111111111",
    };
    EXPECT_EQ(seen, expected);
    // Step 2's page is loaded twice: once going forward and once coming back from step 3.
    EXPECT_EQ(count("ZANbank41.dll\tmessage\t2026"), 1u);
    EXPECT_EQ(count("ZANbank41.dll\tLoadDLL\tstep=2"), 2u);
}

TEST_F(PaymentWindowTest, MobilePhoneFlow)
{
    serveReply("");
    Driver driver;
    std::vector<std::string> seen;
    // Records "step bottom" after each action.
    auto note = [&](PaymentWindow& w) { seen.push_back(std::to_string(w.Loader().step) + " " + Bottom(w)); };
    driver.then([](PaymentWindow& w) { Click(w, 1030); })
        .then(note)                                                     // step 0: Next, Cancel
        .then([](PaymentWindow& w) { Click(w, ids::kNext); })
        .then(note)                                                     // step 1: OK in Next's place
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kAdvance, 0); })
        .then(note)                                                     // step 2
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kAdvance, 0); })
        .then(note)                                                     // step 3: only Cancel
        // Back is hidden at step 3; a page that asks to go back meets the ARS wait.
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kFinished, mod::finish::kAsBack); })
        .then(note)
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kLastPage, 0); });
    EXPECT_EQ(runWindow(driver), kPaid);
    // The last entry repeats "3 ---C" because the finish-as-back at step 3 does not move. Its only
    // trace is the kAwaitingArsCall box, and the final LastPage then ends with kPaid.
    const std::vector<std::string> expected = {"0 -N-C", "1 O--C", "2 O--C", "3 ---C", "3 ---C"};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0], texts::kAwaitingArsCall);
    // 2027 went to the page for Next at step 0 and for the advance at step 1 only.
    EXPECT_EQ(count("ZANhp.dll\tmessage\t2027"), 2u);
    // The phone flow never loads or messages the cipher module.
    EXPECT_EQ(count("ZANcrypt32.dll"), 0u);
}

TEST_F(PaymentWindowTest, MobilePhoneIgnoresNextFromStepTwo)
{
    serveReply("");
    Driver driver;
    driver.then([](PaymentWindow& w) { Click(w, 1030); })
        .then([](PaymentWindow& w) { Click(w, ids::kNext); })
        .then([](PaymentWindow& w) { fx::SendMessage(&w, mod::kNotify, mod::notify::kAdvance, 0); })
        .then([](PaymentWindow& w) {
            ASSERT_EQ(w.Loader().step, 2);
            // Next is sent as a raw command here rather than with ClickDlgItem. The step check
            // that follows shows the window itself leaves step 2 as it was.
            fx::SendMessage(&w, fx::WM_COMMAND, fx::MakeCommandParam(ids::kNext, fx::BN_CLICKED), 0);
        })
        .then([](PaymentWindow& w) { EXPECT_EQ(w.Loader().step, 2); });
    EXPECT_EQ(runWindow(driver), Driver::kLeftOpen);
    // Step 3's page was never loaded.
    EXPECT_EQ(count("ZANhp.dll\tLoadDLL\tstep=3"), 0u);
}

// ---- Cancel ----------------------------------------------------------------

TEST_F(PaymentWindowTest, CancelAsksThePageAndEnds)
{
    serveReply("");
    Driver driver;
    driver.then([](PaymentWindow& w) { Click(w, ids::kCancel); });
    EXPECT_EQ(runWindow(driver), kCancelled);
    // The page is asked once (message 2025) and the module is released once before the dialog
    // ends.
    EXPECT_EQ(count("ZANcd.dll\tmessage\t2025"), 1u);
    EXPECT_EQ(count("ZANcd.dll\trelease"), 1u);
}

// A window that presses Cancel while the card module is being downloaded:
// the press is queued before the first method starts, and the download
// pumps it.
class CancelDuringDownload : public PaymentWindow {
public:
    using PaymentWindow::PaymentWindow;
    // The Cancel is posted when the first start timer arrives and before the base class handles
    // that timer. It is therefore queued while the first method starts, and the download pumps it.
    // Loader().busy is read when the Cancel reaches this window.
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        // posted keeps later start-timer messages from posting a second Cancel.
        if (message == fx::WM_TIMER && wParam == ids::kStartTimer && !posted) {
            posted = true;
            fx::PostMessage(this, fx::WM_COMMAND, fx::MakeCommandParam(ids::kCancel, fx::BN_CLICKED));
        }
        if (message == fx::WM_COMMAND && fx::CommandId(wParam) == ids::kCancel) {
            cancelSeen = true;
            busyAtCancel = Loader().busy;
        }
        return PaymentWindow::WindowProc(message, wParam, lParam);
    }
    // All three start false and are read by the test after DoModal.
    bool posted = false, cancelSeen = false, busyAtCancel = false;
};

TEST_F(PaymentWindowTest, CancelIsIgnoredWhileADownloadRuns)
{
    serveReply("");
    // Without the installed copy, starting the card method has to fetch the module from the
    // server.
    std::remove((root.system32() + "/ZANcd.dll").c_str());
    std::ifstream built(zantest::TempMachineRoot::buildOutputDir() + "/testmodules/ZANcd/ZANcd.dll", std::ios::binary);
    std::ostringstream bytes;
    bytes << built.rdbuf();
    // Fetched packed; slow enough that the download pumps what was posted.
    zantest::Reply reply = zantest::Reply::Ok(zantest::Gzip(bytes.str()));
    reply.paceBytes = 16 * 1024;
    reply.paceDelayMs = 10;
    server.Serve("/plugin/files/ZANcd.dll.gz", reply);

    Driver driver;
    driver.then([](PaymentWindow& w) {
        EXPECT_EQ(w.Loader().currentMethod, method::Card);
        EXPECT_FALSE(w.Loader().busy);
    });
    // The window is built here rather than with runWindow so that the subclass is the one that
    // runs.
    fx::ScopedAutomationObserver installed(&driver);
    fx::ModuleGuard guard(kResources);
    CancelDuringDownload window(run);
    // kLeftOpen shows the Cancel did not end the window. busyAtCancel shows it arrived while the
    // download was running.
    EXPECT_EQ(window.DoModal(), Driver::kLeftOpen) << "the Cancel during the download ended the window";
    EXPECT_TRUE(window.cancelSeen);
    EXPECT_TRUE(window.busyAtCancel);
    EXPECT_EQ(count("ZANcd.dll\tLoadDLL"), 1u);
    // No message box was raised for the ignored Cancel.
    EXPECT_TRUE(driver.boxes.empty());
}

// ---- the help link ---------------------------------------------------------

// A desktop opener that reports the address, then stays until the test lets
// it go, as a browser kept in the foreground would.
TEST_F(PaymentWindowTest, HelpLinkOpensTheHelpPageWithoutFreezingTheWindow)
{
    serveReply("");
    // bin holds a fake xdg-open that goes first in PATH. It writes its first argument into the
    // FIFO opened, then blocks reading the FIFO release until the test opens it for writing.
    const std::string bin = root.path() + "/bin", opened = root.path() + "/opened",
                      release = root.path() + "/release";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(opened.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > " << opened << "\ncat " << release
                                     << " > /dev/null\n";
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0700), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

    // O_NONBLOCK lets the read end open without waiting for a writer, and lets the reads below
    // return instead of blocking.
    const int reader = open(opened.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string url;
    Driver driver;
    driver.then([](PaymentWindow& w) { Click(w, ids::kHelpLink); })
        .then([&](PaymentWindow&) {
            // The opener has written and now waits; the window still runs this step.
            for (int turns = 0; turns < 300 && url.empty(); ++turns) {
                pollfd p{reader, POLLIN, 0};
                if (poll(&p, 1, 100) == 1) {
                    char buf[256];
                    for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;)
                        url.append(buf, size_t(n));
                }
            }
        })
        .then([](PaymentWindow& w) { Click(w, 1028); })
        .then([](PaymentWindow& w) { EXPECT_EQ(w.Loader().currentMethod, method::Isp); });
    EXPECT_EQ(runWindow(driver), Driver::kLeftOpen);
    // PATH is restored before the checks, so a failing check does not leave it changed.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(url, server.Url("/help/"));

    // Let the opener go.
    for (int tries = 0; tries < 100; ++tries) {
        const int writer = open(release.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            close(writer);
            break;
        }
        usleep(20000);
    }
    close(reader);
}

// ---- on a real display -----------------------------------------------------

// Run on an X server (ctest runs it under xvfb-run with the xcb platform):
// the window as a person sees it, its picture kept in the test's output
// folder. Elsewhere it has nothing to show and is skipped.
TEST_F(PaymentWindowTest, OnDisplay)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Skipped unless the xcb platform is selected and a display is available.
    if (!platform || std::string(platform) != "xcb" || fx::IsHeadless())
        GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and an X display";
    serveReply("option=0|name=Test Shop|url=about:blank");
    const std::string dir = zantest::TempMachineRoot::buildOutputDir() + "/test-output/payment_window_tests";
    // mkdir -p succeeds when the folder already exists.
    ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
    const std::string picture = dir + "/payment-window-xcb.png";
    // Removing the old picture keeps a stale file from passing the signature check.
    std::remove(picture.c_str());
    Driver driver;
    bool visible = false;
    // The repaint is its own step, so everything it posts has run before the picture is taken.
    driver.then([](PaymentWindow& w) { w.UpdateWindow(); })
        .then([&](PaymentWindow& w) {
            visible = w.IsWindowVisible();
            EXPECT_EQ(w.Loader().currentMethod, method::Card);
            EXPECT_TRUE(w.SaveImage(picture.c_str()));
        })
        .then([](PaymentWindow& w) { Click(w, ids::kCancel); });
    EXPECT_EQ(runWindow(driver), kCancelled);
    EXPECT_TRUE(visible);
    std::ifstream png(picture, std::ios::binary);
    std::string head(8, '\0');
    png.read(head.data(), 8);
    // The first eight bytes must be the standard PNG file signature.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

}  // namespace
