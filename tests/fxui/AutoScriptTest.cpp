// The --auto script: reading its lines, and answering real dialogs and boxes
// in order, with the stderr notes of a headless run.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Fixtures.h"
#include "fx/MessageBox.h"
#include "fx/ui/ComboBox.h"
#include "fx/ui/Dialog.h"
#include "host/AutoScript.h"
#include "host/Automation.h"

using namespace zantest;
using zan::host::AutoLine;
using zan::host::AutoScript;

namespace {

// Rewinds first: the C standard needs a positioning call between writing to and reading from an
// update stream, and it makes text() return everything written so far.
std::string readAll(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

// The tmpfile stream is open for update and is deleted when closed, so a Capture must outlive
// whatever was handed its FILE pointer.
struct Capture {
    std::FILE* file = std::tmpfile();
    ~Capture() { std::fclose(file); }
    std::string text() const { return readAll(file); }
};

// An empty edit 1021 makes OnOK show a box and return without EndDialog, so the dialog stays up
// for a later script line; only a non-empty text ends it with IDOK.
class AliasLike : public Dialog {
public:
    AliasLike() : Dialog(kCaptioned) {}
    CString alias;
    void OnOK() override
    {
        if (GetDlgItemText(1021).IsEmpty()) {
            fx::AfxMessageBox("empty");
            return;
        }
        alias = GetDlgItemText(1021);
        EndDialog(fx::IDOK);
    }
};

TEST(AutoScriptParse, ReadsEachFormOfLine)
{
    std::string error;
    auto script = AutoScript::Parse("# answers for the wallet\n"
                                    "msgbox\n"
                                    "msgbox yes\n"
                                    "\n"
                                    "dialog 102 set 1021=my alias  set 7=a\\tb click 1003\n"
                                    "dialog 105 select 1025=home\n"
                                    "dialog 104 click 1005\n"
                                    "dialog 103\n",
                                    false, error);
    ASSERT_NE(script, nullptr) << error;
    const auto& lines = script->Remaining();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].kind, AutoLine::Kind::MessageBox);
    EXPECT_FALSE(lines[0].answer.has_value());
    EXPECT_EQ(lines[0].lineNumber, 2);
    EXPECT_EQ(lines[1].answer, fx::IDYES);
    EXPECT_EQ(lines[2].kind, AutoLine::Kind::Dialog);
    EXPECT_EQ(lines[2].templateId, 102);
    EXPECT_EQ(lines[2].lineNumber, 5);
    ASSERT_EQ(lines[2].sets.size(), 2u);
    EXPECT_EQ(lines[2].sets[0], (std::pair<int, std::string>{1021, "my alias"}));
    EXPECT_EQ(lines[2].sets[1], (std::pair<int, std::string>{7, "a\tb"}));
    EXPECT_EQ(lines[2].click, 1003);
    EXPECT_EQ(lines[3].select, (std::pair<int, std::string>{1025, "home"}));
    EXPECT_FALSE(lines[3].click.has_value());
    EXPECT_EQ(lines[4].click, 1005);
    EXPECT_TRUE(lines[5].sets.empty());
}

// Without raw, set texts are read as UTF-8 and stored in the system's code page, so the stored
// bytes differ from the script's; with raw they are stored as written.
TEST(AutoScriptParse, TextsBecomeTheSystemsCodePageUnlessRaw)
{
    std::string error;
    auto script = AutoScript::Parse("dialog 102 set 1021=\xEB\x82\xB4\xEC\xA0\x95\xEB\xB3\xB4", false, error);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Remaining()[0].sets[0].second, "\xB3\xBB\xC1\xA4\xBA\xB8");
    auto raw = AutoScript::Parse("dialog 102 set 1021=\xB3\xBB", true, error);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->Remaining()[0].sets[0].second, "\xB3\xBB");
}

// Each refusal returns null and an error that starts with the line number; rfind at 0 checks only
// that prefix. Sets must come before a single select, which comes before a click, and nothing may
// follow the click.
TEST(AutoScriptParse, RefusesWhatItCannotRead)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"msgbox MAYBE", "line 1: msgbox answers OK, CANCEL, YES or NO"},
        {"msgbox OK now", "line 1: msgbox takes one word"},
        {"\nclick 3", "line 2: expected msgbox, dialog or dump"},
        {"dump", "line 1: dump needs a template id"},
        {"dump 129 now", "line 1: dump takes one template id"},
        {"dialog", "line 1: dialog needs a template id"},
        {"dialog x12", "line 1: dialog needs a template id"},
        {"dialog 12 press 3", "line 1: expected set"},
        {"dialog 12 click 3 set 4=a", "line 1: expected set"},
        {"dialog 12 select 4=a set 5=b", "line 1: set comes before select and click"},
        {"dialog 12 select 4=a select 5=b", "line 1: only one select"},
        {"dialog 12 set 99999999999=a", "line 1: control id out of range"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AutoScript::Parse(c.text, false, error), nullptr) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
    std::string error;
    EXPECT_EQ(AutoScript::Load("/nonexistent/auto.txt", false, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/auto.txt"), std::string::npos);
}

class AutoScriptRun : public ::testing::Test {
protected:
    fx::ModuleGuard guard{TestModule()};
    Capture notes;
    std::unique_ptr<AutoScript> load(const char* text)
    {
        std::string error;
        auto script = AutoScript::Parse(text, false, error);
        EXPECT_NE(script, nullptr) << error;
        script->SetDiagnostics(notes.file);
        // The old observer is removed before the new one is installed, so when a test loads a
        // second script, the old script is no longer observed by the time the test's assignment
        // frees it.
        installed.reset();
        installed.emplace(script.get());
        return script;
    }
    // Declared after notes, so it is destroyed before the file its script writes into is closed.
    std::optional<fx::ScopedAutomationObserver> installed;
};

// The first click runs OnOK with an empty edit, so its box takes the msgbox line; the third line
// fills the edit and clicks again, and the text reaches alias in the system's code page.
TEST_F(AutoScriptRun, RefusedClickIsFollowedByTheBoxThenTheSameDialog)
{
    auto script = load("dialog 901 click 1\n"
                       "msgbox OK\n"
                       "dialog 901 set 1021=\xEB\x82\xB4 click 1\n");
    AliasLike dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDOK);
    EXPECT_EQ(dialog.alias, "\xB3\xBB");
    EXPECT_TRUE(script->Remaining().empty());
    EXPECT_EQ(notes.text(), "");
}

TEST_F(AutoScriptRun, UsedUpScriptTakesDefaultsAndCancelsWithANote)
{
    auto script = load("msgbox NO\n");
    EXPECT_EQ(fx::AfxMessageBox("q", fx::MB_YESNO), fx::IDNO);
    // A used-up script answers a box with its default button, and MB_DEFBUTTON2 on an OK/Cancel
    // box makes that Cancel.
    EXPECT_EQ(fx::AfxMessageBox("q", fx::MB_OKCANCEL | fx::MB_DEFBUTTON2), fx::IDCANCEL);
    AliasLike dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDCANCEL);
    EXPECT_EQ(notes.text(),
              "zanpay --auto: script used up: message box answered with its default button\n"
              "zanpay --auto: script used up: dialog 901 cancelled\n");
}

TEST_F(AutoScriptRun, EventsTheNextLineDoesNotDescribe)
{
    auto script = load("dialog 999 click 1\n"
                       "msgbox YES\n");
    AliasLike dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDCANCEL);  // waits for 999: this one is cancelled
    EXPECT_EQ(fx::AfxMessageBox("q"), fx::IDOK);
    ASSERT_EQ(script->Remaining().size(), 2u);  // nothing consumed
    script = load("msgbox YES\n");
    EXPECT_EQ(fx::AfxMessageBox("q"), fx::IDOK);  // an OK box has no YES
    EXPECT_EQ(notes.text(),
              "zanpay --auto: line 1 expects dialog 999: dialog 901 cancelled\n"
              "zanpay --auto: line 1 expects dialog 999: message box answered with its default button\n"
              "zanpay --auto: line 1: the message box has no YES button: answered with its default button\n");
}

// A missing control and a missing combo item are each noted while the rest of the line still runs;
// the second line's select matches the item text without regard to case before its click reaches
// OnCommand.
TEST_F(AutoScriptRun, SelectsAnItemAndReportsMissingControls)
{
    struct Chooser : Dialog {
        Chooser() : Dialog(kEveryKind) {}
        CString chosen;
        bool OnInitDialog() override
        {
            fx::ComboBox(GetDlgItem(1025)).AddString("home");
            fx::ComboBox(GetDlgItem(1025)).AddString("office");
            return true;
        }
        bool OnCommand(int id, int code, Window* control) override
        {
            if (id != 1000)
                return Dialog::OnCommand(id, code, control);
            fx::ComboBox list(GetDlgItem(1025));
            chosen = list.GetLBText(list.GetCurSel());
            EndDialog(fx::IDOK);
            return true;
        }
    };
    auto script = load("dialog 900 set 4242=x select 1025=nowhere\n"
                       "dialog 900 select 1025=OFFICE click 1000\n");
    Chooser dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDOK);
    EXPECT_EQ(dialog.chosen, "office");
    EXPECT_EQ(notes.text(),
              "zanpay --auto: line 1: dialog 900 has no control 4242\n"
              "zanpay --auto: line 1: dialog 900: control 1025 has no item \"nowhere\"\n");
}

// Here an Automation host runs the script and writes one line per dialog and box to out. The first
// dialog's refused OK raises the box, and its click 2 ends it with IDCANCEL; the second dialog
// meets a used-up script.
TEST_F(AutoScriptRun, HostReportsEachDialogAndBoxInOrder)
{
    Capture out;
    zan::host::Automation host(false, out.file);
    std::string error;
    auto script = AutoScript::Parse("dialog 901 click 1\nmsgbox\ndialog 901 click 2\n", false, error);
    ASSERT_NE(script, nullptr);
    script->SetDiagnostics(notes.file);
    host.SetScript(std::move(script));
    AliasLike dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDCANCEL);
    AliasLike again;
    EXPECT_EQ(again.DoModal(), fx::IDCANCEL);
    EXPECT_EQ(out.text(), "dialog: 901\nmsgbox: empty\ndialog: 901\n");
    EXPECT_EQ(notes.text(), "zanpay --auto: script used up: dialog 901 cancelled\n");
}

}  // namespace
