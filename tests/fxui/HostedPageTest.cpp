// A modal dialog that runs by itself, as the payment window does: a start
// timer whose first tick makes a page inside the hidden host area, messages
// posted between the page and the dialog, a button whose clicks the dialog
// swallows. The --auto script drives it only at idle points, waits for
// pages, dumps controls, and gives up after the window limit.

#include <gtest/gtest.h>

#include <QEvent>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "fx/MessageBox.h"
#include "fx/ui/Button.h"
#include "fx/ui/Dialog.h"
#include "host/AutoScript.h"
#include "host/Automation.h"

using namespace zantest;
using zan::host::AutoScript;

namespace {

constexpr unsigned kStartTimer = 1000;
constexpr unsigned kLateTimer = 1001;
constexpr unsigned kPageClicked = 2024;  // page -> dialog: its button was pressed
constexpr unsigned kFinished = 2025;     // page -> dialog: the payment is done

std::string readAll(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    return text;
}

struct Capture {
    std::FILE* file = std::tmpfile();
    ~Capture() { std::fclose(file); }
    std::string text() const { return readAll(file); }
};

class Host;

// The module's page: its button tells the dialog by a posted message; made
// to finish by itself, it posts the end from its start (as a module that
// needs no input does from LoadDLL).
class Page : public Dialog {
public:
    Page(Host& host, bool finishesByItself);
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, Window* control) override;

private:
    Host& m_host;
    bool m_finishesByItself;
};

class Host : public Dialog {
public:
    struct Plan {
        bool pageAtStart = true;       // the first tick makes the page
        bool pageLater = false;        // a second timer makes it, well after the start
        bool starts = true;            // MarkStarted at the first tick
        bool pageFinishes = false;     // the page posts the end from its start
    };
    explicit Host(Plan plan) : Dialog(kEveryKind), m_plan(plan) {}

    std::vector<int> commands;  // WM_COMMAND ids that reached the dialog
    int swallowed = 0;          // presses and releases on the current button
    std::unique_ptr<Page> page;

    void MakePage(bool finishes)
    {
        page = std::make_unique<Page>(*this, finishes);
        page->CreateInside(GetDlgItem(1007));
    }

protected:
    bool OnInitDialog() override
    {
        SetTimer(kStartTimer, 60);
        MarkStarting();
        return true;
    }

    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == fx::WM_TIMER && wParam == kStartTimer) {
            KillTimer(kStartTimer);
            fx::Button(GetDlgItem(1027)).SetCheck(1);  // the current "method"
            if (m_plan.pageAtStart)
                MakePage(m_plan.pageFinishes);
            if (m_plan.pageLater)
                SetTimer(kLateTimer, 300);
            if (m_plan.starts)
                MarkStarted();
            return 0;
        }
        if (message == fx::WM_TIMER && wParam == kLateTimer) {
            KillTimer(kLateTimer);
            MakePage(false);
            return 0;
        }
        if (message == kPageClicked) {
            // Answered later than the click: a script line after it must wait.
            fx::AfxMessageBox("sent");
            page->SetDlgItemText(11, "seen\tby host");
            return 0;
        }
        if (message == kFinished) {
            EndDialog(fx::IDOK);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }

    bool OnCommand(int id, int code, Window* control) override
    {
        commands.push_back(id);
        if (id == 1000)  // this dialog's OK
            EndDialog(fx::IDOK);
        return Dialog::OnCommand(id, code, control);
    }

    bool PreTranslateEvent(Window* target, QEvent& event) override
    {
        // Clicks on the current button are swallowed, as the window does.
        const bool mouse = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease;
        if (mouse && target->GetDlgCtrlID() == 1027 && fx::Button(target).GetCheck()) {
            ++swallowed;
            return true;
        }
        return false;
    }

private:
    Plan m_plan;
};

Page::Page(Host& host, bool finishesByItself) : Dialog(kPage), m_host(host), m_finishesByItself(finishesByItself) {}

bool Page::OnInitDialog()
{
    if (m_finishesByItself)
        fx::PostMessage(&m_host, kFinished);
    return true;
}

bool Page::OnCommand(int id, int, Window*)
{
    if (id == 10)
        fx::PostMessage(&m_host, kPageClicked);
    return true;
}

class HostedPageTest : public ::testing::Test {
protected:
    fx::ModuleGuard guard{TestModule()};
    Capture out, notes;
    std::optional<zan::host::Automation> automation;
    AutoScript* script = nullptr;

    void load(const char* text, long limitMs = AutoScript::kDefaultWindowLimitMs)
    {
        std::string error;
        auto parsed = AutoScript::Parse(text, false, error);
        ASSERT_NE(parsed, nullptr) << error;
        parsed->SetDiagnostics(notes.file);
        parsed->SetWindowLimitMs(limitMs);
        script = parsed.get();
        automation.emplace(false, out.file);
        automation->SetScript(std::move(parsed));
    }
};

TEST_F(HostedPageTest, LinesWaitForTheStartThePageAndWhatTheLastLineStarted)
{
    load("dump 900\n"
         "dialog 902 set 11=\xED\x95\x9C 1234 click 10\n"
         "msgbox OK\n"
         "dump 902\n"
         "dialog 900 click 1000\n");
    Host host({});
    EXPECT_EQ(host.DoModal(), fx::IDOK);
    // The dump shows the dialog after its start tick (1027 checked, the page
    // announced before it); the page's dump follows the posted message's
    // box and the text its handler set.
    EXPECT_EQ(out.text(),
              "dialog: 900\n"
              "dialog: 902\n"
              "control: 900 1000 ve- OK\n"
              "control: 900 1007 -e- \n"
              "control: 900 1008 ve- \n"
              "control: 900 1014 v-- Cancel\n"
              "control: 900 1019 ve- \xEC\x83\x81\xED\x92\x88\xEB\xAA\x85:\n"
              "control: 900 1021 ve- \n"
              "control: 900 1024 ve- \n"
              "control: 900 1025 ve- \n"
              "control: 900 1027 vec \n"
              "control: 900 1028 ve- \n"
              "control: 900 1029 ve- \n"
              "control: 900 1030 ve- \n"
              "control: 900 1037 ve- 306\n"
              "control: 900 1039 ve- \xEC\xA0\x9C\xEB\xAA\xA9\n"
              "msgbox: sent\n"
              "control: 902 10 ve- Go\n"
              "control: 902 11 ve- seen\\tby host\n");
    EXPECT_EQ(notes.text(), "");
    EXPECT_TRUE(script->Remaining().empty());
    EXPECT_EQ(host.commands, std::vector<int>{1000});
}

TEST_F(HostedPageTest, ClicksTakeThePersonsPath)
{
    load("dialog 900 click 1027\n"   // the current button: swallowed
         "dialog 900 click 1028\n"   // a plain check box: the dialog hears it
         "dialog 900 click 1014\n"   // disabled
         "dialog 900 click 1007\n"   // hidden
         "dump 900\n"
         "dialog 900 click 1000\n");
    Host host({});
    EXPECT_EQ(host.DoModal(), fx::IDOK);
    EXPECT_EQ(host.swallowed, 2);  // press and release
    EXPECT_EQ(host.commands, (std::vector<int>{1028, 1000}));
    const std::string text = out.text();
    EXPECT_NE(text.find("control: 900 1027 vec \n"), std::string::npos) << text;  // still checked
    EXPECT_NE(text.find("control: 900 1028 ve- \n"), std::string::npos) << text;  // BS_CHECKBOX: not by itself
    EXPECT_EQ(notes.text(),
              "zanpay --auto: line 3: dialog 900 has no shown and enabled control 1014 to click\n"
              "zanpay --auto: line 4: dialog 900 has no shown and enabled control 1007 to click\n");
}

TEST_F(HostedPageTest, ALineWaitsForAPageThatComesLater)
{
    load("dialog 902 click 10\n"
         "msgbox\n"
         "dialog 900 click 1000\n");
    Host host({.pageAtStart = false, .pageLater = true});
    EXPECT_EQ(host.DoModal(), fx::IDOK);
    EXPECT_EQ(out.text(), "dialog: 900\ndialog: 902\nmsgbox: sent\n");
    EXPECT_EQ(notes.text(), "");
}

TEST_F(HostedPageTest, AWindowThatDoesNotComeCancelsAfterTheLimit)
{
    const struct {
        const char* what;
        Host::Plan plan;
        const char* script;
        const char* note;
    } cases[] = {
        {"no page", {.pageAtStart = false}, "dialog 902 click 10\n",
         "zanpay --auto: line 1: dialog 902 did not come within 200 ms: dialog 900 cancelled\n"},
        {"no dump target", {.pageAtStart = false}, "dump 902\n",
         "zanpay --auto: line 1: dialog 902 did not come within 200 ms: dialog 900 cancelled\n"},
        {"never started", {.starts = false}, "dialog 900 click 1000\n",
         "zanpay --auto: line 1: dialog 900 was not idle within 200 ms: dialog 900 cancelled\n"},
        {"no box", {}, "msgbox OK\n",
         "zanpay --auto: line 1: no message box came within 200 ms: dialog 900 cancelled\n"},
        {"used up, never idle", {.starts = false}, "",
         "zanpay --auto: script used up: dialog 900 cancelled\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture caseNotes;
        load(c.script, 200);
        script->SetDiagnostics(caseNotes.file);
        Host host(c.plan);
        EXPECT_EQ(host.DoModal(), fx::IDCANCEL);
        EXPECT_EQ(host.commands, std::vector<int>{});
        EXPECT_EQ(caseNotes.text(), c.note);
        EXPECT_EQ(script->Remaining().size(), *c.script ? 1u : 0u);  // the line stays unused
    }
}

TEST_F(HostedPageTest, UsedUpScriptCancelsOnlyAtTheIdlePoint)
{
    // A page that finishes by itself (the end posted from its start) pays
    // with no line at all...
    load("");
    Host finishing({.pageFinishes = true});
    EXPECT_EQ(finishing.DoModal(), fx::IDOK);
    EXPECT_EQ(notes.text(), "");
    EXPECT_EQ(out.text(), "dialog: 900\ndialog: 902\n");
    // ...one that waits for input is cancelled with a line once idle.
    Host waiting({});
    EXPECT_EQ(waiting.DoModal(), fx::IDCANCEL);
    EXPECT_NE(waiting.page, nullptr);  // the start ran before the cancel
    EXPECT_EQ(notes.text(), "zanpay --auto: script used up: dialog 900 cancelled\n");
}

TEST_F(HostedPageTest, RawScriptsAndDumpsKeepTheBytes)
{
    std::string error;
    auto parsed = AutoScript::Parse("dialog 902 set 11=\xC7\xD1\\x01\ndump 902\ndialog 900 click 1000\n", true, error);
    ASSERT_NE(parsed, nullptr) << error;
    parsed->SetDiagnostics(notes.file);
    automation.emplace(true, out.file);
    automation->SetScript(std::move(parsed));
    Host host({});
    EXPECT_EQ(host.DoModal(), fx::IDOK);
    EXPECT_EQ(out.text(), "dialog: 900\ndialog: 902\ncontrol: 902 10 ve- Go\ncontrol: 902 11 ve- \xC7\xD1\\x01\n");
    EXPECT_EQ(notes.text(), "");
}

}  // namespace
