// Modal runs and the automation seam: end codes, timers by id, observers
// that fill and click, refused input answered by a message box, message box
// answers and codes, and the headless defaults that never wait.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "UiObserver.h"
#include "fx/MessageBox.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"

using namespace zantest;

namespace {

// Ends itself after a number of ticks of its timers.
class Ticker : public Dialog {
public:
    explicit Ticker(int id = kEveryKind) : Dialog(id) {}
    std::vector<unsigned> ticks;
    int endAfter = 3;
    bool OnInitDialog() override
    {
        // Two timers with ids 1000 and 1001; the test below expects 1001, set with the smaller
        // second argument, to deliver the first tick.
        SetTimer(1000, 5);
        SetTimer(1001, 1);
        return true;
    }
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == fx::WM_TIMER) {
            // The timer id arrives in wParam, so the log records which timer fired.
            ticks.push_back(static_cast<unsigned>(wParam));
            if (wParam == 1001)
                KillTimer(1001);  // a one-shot, as the payment window's start timer
            // Ends on the tick that brings the count to endAfter, with code 40 plus the count;
            // endAfter 4 gives 44 and endAfter 1 gives 41.
            if (static_cast<int>(ticks.size()) >= endAfter)
                EndDialog(40 + static_cast<int>(ticks.size()));
            // Returning here keeps timer messages away from the base handler.
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

// The alias dialog's rule: OK with an empty text is refused with a box.
class AliasLike : public Dialog {
public:
    AliasLike() : Dialog(kCaptioned) {}
    CString alias;
    void OnOK() override
    {
        // Reads the text field 1021 at the moment OK is pressed.
        CString text = GetDlgItemText(1021);
        if (text.IsEmpty()) {
            // No EndDialog on this path, so the modal run goes on and a scripting observer is
            // shown the dialog again.
            fx::AfxMessageBox("empty", fx::MB_OK);
            return;
        }
        alias = text;
        EndDialog(fx::IDOK);
    }
};

class ModalTest : public ::testing::Test {
protected:
    // Each test runs with the test module current; liveBefore is taken after the fixture's own
    // objects exist.
    fx::ModuleGuard guard{TestModule()};
    int liveBefore = Window::LiveCount();
};

TEST_F(ModalTest, TimersTickByIdUntilTheDialogEndsItself)
{
    zantest::UiObserver observer;
    // The Ticker has no scripted action and ends itself by its timers, so the observer is told to
    // let it run.
    observer.letUnscriptedRun(true);
    Ticker dialog;
    dialog.endAfter = 4;
    // Four ticks were asked for, so the end code is 40 + 4.
    EXPECT_EQ(dialog.DoModal(), 44);
    ASSERT_EQ(dialog.ticks.size(), 4u);
    EXPECT_EQ(dialog.ticks[0], 1001u);  // the short one first, and only once
    for (size_t i = 1; i < dialog.ticks.size(); ++i)
        EXPECT_EQ(dialog.ticks[i], 1000u);
    EXPECT_FALSE(dialog.IsWindow());
    // The window is gone but the stack object is not, which accounts for the one extra live count.
    EXPECT_EQ(Window::LiveCount(), liveBefore + 1);
    EXPECT_EQ(observer.openedDialogs(), std::vector<int>{kEveryKind});
}

TEST_F(ModalTest, EndInInitAndMissingTemplate)
{
    struct Quick : Dialog {
        Quick() : Dialog(kEveryKind) {}
        bool OnInitDialog() override
        {
            // Ending inside OnInitDialog makes DoModal return 99 before the dialog is shown to the
            // observer.
            EndDialog(99);
            return true;
        }
    };
    zantest::UiObserver observer;
    Quick quick;
    EXPECT_EQ(quick.DoModal(), 99);
    EXPECT_TRUE(observer.dialogs().empty());  // ended before anyone could see it
    // Id 4242 has no template, so DoModal fails with -1.
    Dialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(ModalTest, HeadlessWithoutObserverCancels)
{
    // With no observer, nothing waits: the dialog is cancelled and the box gets its default
    // button, the second one (IDNO) of YESNO here.
    ASSERT_TRUE(fx::IsHeadless());
    ASSERT_EQ(fx::CurrentAutomationObserver(), nullptr);
    AliasLike dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDCANCEL);
    EXPECT_EQ(fx::AfxMessageBox("x", fx::MB_YESNO | fx::MB_DEFBUTTON2), fx::IDNO);
}

TEST_F(ModalTest, ObserverFillsAndClicksAndIsAskedAgainAfterARefusal)
{
    zantest::UiObserver observer;
    // The first round clicks OK on an empty field, which AliasLike refuses with its "empty" box;
    // the second round fills 1021 and is accepted.
    observer.fillAndClick(kCaptioned, {}, fx::IDOK)               // refused: empty
        .fillAndClick(kCaptioned, {{1021, kKoreanText}}, fx::IDOK);
    AliasLike dialog;
    EXPECT_EQ(dialog.DoModal(), fx::IDOK);
    EXPECT_EQ(dialog.alias, kKoreanText);
    ASSERT_EQ(observer.boxes().size(), 1u);
    EXPECT_EQ(observer.boxes()[0].text, "empty");
    ASSERT_EQ(observer.dialogs().size(), 2u);
    // Rounds count from zero, so the second showing is round 1.
    EXPECT_EQ(observer.dialogs()[1].round, 1);
    // Both queued actions were used up by the two showings.
    EXPECT_EQ(observer.pendingDialogActions(), 0u);
}

TEST_F(ModalTest, KeysAndCloseEndAsTheDialogSays)
{
    struct Case {
        const char* what;
        std::function<void(Dialog&)> act;
        int expected;
    };
    const std::vector<Case> cases = {
        {"cancel button", [](Dialog& d) { d.ClickDlgItem(fx::IDCANCEL); }, fx::IDCANCEL},
        {"close", [](Dialog& d) { fx::SendMessage(&d, fx::WM_CLOSE); }, fx::IDCANCEL},
        {"end code", [](Dialog& d) { d.EndDialog(99); }, 99},
        {"ok with text", [](Dialog& d) { d.SetDlgItemText(1021, "a"); d.ClickDlgItem(fx::IDOK); }, fx::IDOK},
    };
    for (const Case& c : cases) {
        // A fresh observer per case, so no script is left over for the next case.
        zantest::UiObserver observer;
        observer.onDialog(kCaptioned, c.act);
        AliasLike dialog;
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.what;
    }
}

TEST_F(ModalTest, NestedModalRunsEndInnerFirst)
{
    struct Outer : Dialog {
        Outer() : Dialog(kCaptioned) {}
        int inner = 0;
        void OnOK() override
        {
            // The inner modal run nests inside Outer's OnOK; Outer ends only after the Ticker
            // returns 41 (one tick, 40 + 1).
            Ticker ticker;
            ticker.endAfter = 1;
            inner = ticker.DoModal();
            EndDialog(fx::IDOK);
        }
    };
    zantest::UiObserver observer;
    observer.letUnscriptedRun(true);
    observer.onDialog(kCaptioned, [](Dialog& d) { d.ClickDlgItem(fx::IDOK); });
    Outer outer;
    EXPECT_EQ(outer.DoModal(), fx::IDOK);
    EXPECT_EQ(outer.inner, 41);
    // Outer opens first, then the Ticker inside it.
    EXPECT_EQ(observer.openedDialogs(), (std::vector<int>{kCaptioned, kEveryKind}));
}

TEST_F(ModalTest, MessageBoxesPassTheSeamWithTheirStyleAndAnswer)
{
    zantest::UiObserver observer;
    // Scripted answers are used in order of the boxes; the third box finds none left.
    observer.answerBox(fx::IDNO).answerBox(fx::IDCANCEL);
    Dialog owner(kEveryKind);
    ASSERT_TRUE(owner.Create());
    EXPECT_EQ(fx::MessageBox(&owner, kKoreanText, "caption", fx::MB_YESNO | fx::MB_ICONQUESTION), fx::IDNO);
    EXPECT_EQ(fx::AfxMessageBox("second", fx::MB_OKCANCEL | fx::MB_ICONSTOP), fx::IDCANCEL);
    // Unscripted: the default button.
    EXPECT_EQ(fx::AfxMessageBox("third", fx::MB_OKCANCEL | fx::MB_DEFBUTTON2), fx::IDCANCEL);
    ASSERT_EQ(observer.boxes().size(), 3u);
    const auto& first = observer.boxes()[0];
    EXPECT_EQ(first.text, kKoreanText);
    EXPECT_EQ(first.caption, "caption");
    EXPECT_TRUE(first.hasOwnCaption);
    EXPECT_EQ(first.style, fx::MB_YESNO | fx::MB_ICONQUESTION);
    EXPECT_EQ(first.owner, &owner);
    // AfxMessageBox passes neither a caption nor an owner, unlike MessageBox above.
    EXPECT_FALSE(observer.boxes()[1].hasOwnCaption);
    EXPECT_EQ(observer.boxes()[1].owner, nullptr);
}

TEST(DefaultAnswer, FollowsButtonSetAndDefaultButton)
{
    struct Case {
        unsigned style;
        int answer;
    };
    // The answer is the first button of the set unless MB_DEFBUTTON2 picks the second; icon bits
    // do not change it.
    for (const Case c : {Case{fx::MB_OK, fx::IDOK}, Case{fx::MB_OK | fx::MB_ICONSTOP, fx::IDOK},
                         Case{fx::MB_OKCANCEL, fx::IDOK}, Case{fx::MB_OKCANCEL | fx::MB_DEFBUTTON2, fx::IDCANCEL},
                         Case{fx::MB_YESNO | fx::MB_ICONQUESTION, fx::IDYES},
                         Case{fx::MB_YESNO | fx::MB_DEFBUTTON2, fx::IDNO}})
        EXPECT_EQ(fx::DefaultAnswer(c.style), c.answer) << c.style;
}

TEST_F(ModalTest, PumpRunsQueuedMessagesDuringALongOperation)
{
    // The download loop pumps between chunks: queued messages for its own
    // progress window and for the caller's windows run there.
    struct Counter : Dialog {
        Counter() : Dialog(kEveryKind) {}
        int seen = 0;
        intptr_t WindowProc(unsigned m, uintptr_t w, intptr_t l) override
        {
            // Only this user message is counted; everything else goes to the base handler.
            if (m == fx::WM_USER + 104)
                ++seen;
            return Dialog::WindowProc(m, w, l);
        }
    };
    Counter progress;
    ASSERT_TRUE(progress.Create());
    for (int chunk = 0; chunk < 5; ++chunk) {
        // Posting queues the message with the chunk number as wParam; the count moves only once
        // PumpWaitingMessages runs it.
        fx::PostMessage(&progress, fx::WM_USER + 104, chunk);
        EXPECT_EQ(progress.seen, chunk);
        fx::PumpWaitingMessages();
        EXPECT_EQ(progress.seen, chunk + 1);
    }
}

}  // namespace
