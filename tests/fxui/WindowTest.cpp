// Windows made from templates: sizes from the font's base units, controls
// by id, texts across the code page edge, sent and queued messages, button
// notifications, pages inside a host area, dragging a pop-up by its surface.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QApplication>
#include <QPointer>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "FxuiUtf8Texts.h"
#include "fx/ui/Animation.h"
#include "fx/ui/Application.h"
#include "fx/ui/Button.h"
#include "fx/ui/ComboBox.h"
#include "fx/ui/Dialog.h"
#include "fx/ui/ProgressBar.h"

using namespace zantest;

namespace {

// One entry per call that reaches Recorder's handler.
struct Logged {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
    std::string module;  // the resources current while the handler ran
};

// A modeless dialog that writes down what reaches its handler.
class Recorder : public Dialog {
public:
    explicit Recorder(int id, Window* parent = nullptr) : Dialog(id, parent) {}
    std::vector<Logged> log;
    // Returned for every message except WM_COMMAND and WM_CLOSE, so SendMessage on a Recorder
    // answers 7.
    intptr_t answer = 7;
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        // Recorded as an empty name when no module is current.
        const fx::ModuleResources* current = fx::CurrentModule();
        log.push_back({message, wParam, lParam, current ? current->name : ""});
        // Commands and close go to the base handler, so clicks become commands and a close
        // destroys the modeless window.
        if (message == fx::WM_COMMAND || message == fx::WM_CLOSE)
            return Dialog::WindowProc(message, wParam, lParam);
        return answer;
    }
    bool OnCommand(int, int, Window*) override { return true; }  // stays open
};

class WindowTest : public ::testing::Test {
protected:
    fx::ModuleGuard guard{TestModule()};
    int liveBefore = Window::LiveCount();
    // Runs anything still queued so posted messages do not spill into the next test.
    void TearDown() override { fx::PumpWaitingMessages(); }
};

TEST(DialogUnits, ConvertWithTheFontsBaseUnits)
{
    struct Case {
        int x, y, cx, cy;
        fx::BaseUnits units;
        Rect expected;
    };
    const Case cases[] = {
        {0, 0, 222, 235, {7, 12}, {0, 0, 389, 353}},     // 388.5 and 352.5 round up
        {194, 18, 19, 10, {7, 12}, {340, 27, 373, 42}},  // each value rounded on its own
        {3, 34, 52, 17, {7, 12}, {5, 51, 96, 77}},
        {164, 206, 26, 13, {6, 13}, {246, 335, 285, 356}},
        {-4, -8, 4, 8, {7, 12}, {-7, -12, 0, 0}},        // negative positions round away from zero
    };
    for (const Case& c : cases) {
        // Horizontal values are multiplied by units.x over 4 and vertical ones by units.y over 8;
        // in the second row 194*7/4 = 339.5 gives left 340, 19*7/4 = 33.25 gives width 33 and
        // right 373, and 18*12/8 = 27 plus 10*12/8 = 15 gives bottom 42.
        const Rect r = fx::DialogUnitsToPixels(c.x, c.y, c.cx, c.cy, c.units);
        EXPECT_EQ(r.left, c.expected.left) << c.x;
        EXPECT_EQ(r.top, c.expected.top) << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.cx;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.cy;
    }
}

TEST(DialogUnits, GulimNinePointHasTheBaseUnitsTheImagesWereDrawnFor)
{
    // The backgrounds (388 by 351 for 222 by 235 units) assume 7 by 12.
    const fx::BaseUnits units = fx::BaseUnitsFor(kGulim, 9);
    EXPECT_EQ(units.x, 7);
    EXPECT_EQ(units.y, 12);
}

TEST_F(WindowTest, TemplateBecomesControlsFoundById)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    // These are the same 389 by 353 pixels that the DialogUnits test gets for 222 by 235 units at
    // 7 by 12.
    EXPECT_EQ(dialog.GetClientRect().width(), 389);
    EXPECT_EQ(dialog.GetClientRect().height(), 353);

    Window* ok = dialog.GetDlgItem(1000);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetDlgCtrlID(), 1000);
    EXPECT_EQ(ok->GetParent(), &dialog);
    const Rect okRect = ok->GetRectInParent();
    EXPECT_EQ(okRect.left, 287);
    EXPECT_EQ(okRect.top, 309);
    EXPECT_EQ(okRect.width(), 46);
    EXPECT_EQ(okRect.height(), 20);
    // An id missing from the template yields null.
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);

    // An image static takes its image's size.
    Window* help = dialog.GetDlgItem(1037);
    // 34 by 15 comes from the image, not from the template's size for 1037.
    EXPECT_EQ(help->GetRectInParent().width(), 34);
    EXPECT_EQ(help->GetRectInParent().height(), 15);

    // Style bits: hidden, disabled, password.
    EXPECT_FALSE(dialog.GetDlgItem(1007)->IsShown());
    EXPECT_TRUE(dialog.GetDlgItem(1000)->IsShown());
    EXPECT_FALSE(dialog.GetDlgItem(1014)->IsWindowEnabled());
    // The casts rely on 1029 and 1021 being edit fields in the template.
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.GetDlgItem(1029)->widget())->echoMode(), QLineEdit::Password);
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.GetDlgItem(1021)->widget())->echoMode(), QLineEdit::Normal);
    // A combo box's template height includes its list; the field is shorter.
    EXPECT_LT(dialog.GetDlgItem(1025)->GetRectInParent().height(), 90);
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(WindowTest, TextsCrossTheWidgetEdgeUnchanged)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    // The ids cover edits (1021, 1029), a static (1039), the OK button (1000) and the combo box
    // (1025).
    for (int id : {1021, 1029, 1039, 1000, 1025}) {
        dialog.SetDlgItemText(id, kKoreanText);
        EXPECT_EQ(dialog.GetDlgItemText(id), kKoreanText) << id;
    }
    // The person's typing arrives in code page 949.
    static_cast<QLineEdit*>(dialog.GetDlgItem(1021)->widget())->setText(QString::fromUtf8(utf8::kTypedAlias));
    EXPECT_EQ(dialog.GetDlgItemText(1021).str(), kTypedAlias);
    // The template's own texts come back as written.
    EXPECT_STREQ(dialog.GetDlgItemText(1019).c_str(), kGoodsLabel);
}

TEST_F(WindowTest, ShowHideEnableMoveAndFocus)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    // The dialog is shown first so that the button's visibility follows only its own ShowWindow
    // calls.
    dialog.ShowWindow(fx::SW_SHOW);
    Window* ok = dialog.GetDlgItem(1000);
    ok->ShowWindow(fx::SW_HIDE);
    EXPECT_FALSE(ok->IsWindowVisible());
    ok->ShowWindow(fx::SW_SHOW);
    EXPECT_TRUE(ok->IsWindowVisible());
    ok->EnableWindow(false);
    EXPECT_FALSE(ok->IsWindowEnabled());
    // MoveWindow on a control takes a position within its parent.
    ok->MoveWindow(10, 20, 30, 40);
    const Rect r = ok->GetRectInParent();
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.width(), r.height()}), (std::vector<int>{10, 20, 30, 40}));
    dialog.MoveWindow(100, 50, 389, 353);
    const Rect screen = ok->GetWindowRect();
    // The dialog sits at 100,50 and the button at 10,20 within it, giving 110,70 on the screen.
    EXPECT_EQ(screen.left, 110);
    EXPECT_EQ(screen.top, 70);
    dialog.GetDlgItem(1021)->SetFocus();
    EXPECT_TRUE(dialog.GetDlgItem(1021)->HasFocus());
    EXPECT_FALSE(dialog.GetDlgItem(1029)->HasFocus());
}

TEST_F(WindowTest, SendAnswersAtOncePostKeepsOrderAcrossWindows)
{
    Recorder a(kEveryKind), b(kEveryKind);
    ASSERT_TRUE(a.Create());
    ASSERT_TRUE(b.Create());
    // Send runs the handler at once and returns its answer.
    EXPECT_EQ(fx::SendMessage(&a, fx::WM_USER + 1000, 100, 5), 7);
    ASSERT_EQ(a.log.size(), 1u);
    EXPECT_EQ(a.log[0].wParam, 100u);

    std::vector<std::pair<char, unsigned>> order;
    // Order replaces the whole handler, writing only to the shared vector, so its Recorder log
    // stays empty.
    struct Order : Recorder {
        using Recorder::Recorder;
        std::vector<std::pair<char, unsigned>>* order;
        char name;
        intptr_t WindowProc(unsigned m, uintptr_t, intptr_t) override
        {
            order->push_back({name, m});
            return 0;
        }
    };
    Order x(kEveryKind), y(kEveryKind);
    // Both windows write to one vector, so the order across them can be checked.
    x.order = y.order = &order;
    x.name = 'x';
    y.name = 'y';
    ASSERT_TRUE(x.Create());
    ASSERT_TRUE(y.Create());
    EXPECT_TRUE(fx::PostMessage(&x, 2024));
    EXPECT_TRUE(fx::PostMessage(&y, 2025));
    EXPECT_TRUE(fx::PostMessage(&x, 2026));
    EXPECT_TRUE(order.empty());  // queued, not run
    fx::PumpWaitingMessages();
    // One queue serves all windows and runs in posting order.
    EXPECT_EQ(order, (std::vector<std::pair<char, unsigned>>{{'x', 2024}, {'y', 2025}, {'x', 2026}}));
}

TEST_F(WindowTest, MessagesForDestroyedWindowsAreDroppedOrAnsweredZero)
{
    auto dialog = std::make_unique<Recorder>(kEveryKind);
    ASSERT_TRUE(dialog->Create());
    EXPECT_TRUE(fx::PostMessage(dialog.get(), 2024));
    // Destroying the window drops the message it still had queued.
    dialog->DestroyWindow();
    fx::PumpWaitingMessages();
    EXPECT_TRUE(dialog->log.empty());
    // A destroyed window answers 0 to Send and refuses Post.
    EXPECT_EQ(fx::SendMessage(dialog.get(), 2024), 0);
    EXPECT_FALSE(fx::PostMessage(dialog.get(), 2024));

    Window* gone = dialog.get();
    dialog.reset();  // the object itself is gone too
    // A pointer to a deleted object, and null, are treated like a destroyed window.
    EXPECT_EQ(fx::SendMessage(gone, 2024), 0);
    EXPECT_FALSE(fx::PostMessage(gone, 2024));
    EXPECT_EQ(fx::SendMessage(nullptr, 2024), 0);
}

TEST_F(WindowTest, ControlsNotifyTheirParent)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    struct Case {
        int id;
        int code;
    };
    // The OK button, the auto check box 1027 and the notifying static 1037; wParam packs the id
    // and the code, and lParam carries the control.
    for (const Case c : {Case{1000, fx::BN_CLICKED}, Case{1027, fx::BN_CLICKED}, Case{1037, fx::STN_CLICKED}}) {
        dialog.log.clear();
        fx::Button(dialog.GetDlgItem(c.id)).Click();
        ASSERT_EQ(dialog.log.size(), 1u) << c.id;
        EXPECT_EQ(dialog.log[0].message, fx::WM_COMMAND);
        EXPECT_EQ(fx::CommandId(dialog.log[0].wParam), c.id);
        EXPECT_EQ(fx::CommandCode(dialog.log[0].wParam), c.code);
        EXPECT_EQ(reinterpret_cast<Window*>(dialog.log[0].lParam), dialog.GetDlgItem(c.id));
    }
    // A disabled button and a static without the notify style stay silent.
    dialog.log.clear();
    // 1014 is the disabled button and 1039 the static without the notify style.
    fx::Button(dialog.GetDlgItem(1014)).Click();
    fx::Button(dialog.GetDlgItem(1039)).Click();
    EXPECT_TRUE(dialog.log.empty());
    // An auto check box toggles itself; a plain one leaves it to its owner.
    EXPECT_EQ(fx::Button(dialog.GetDlgItem(1027)).GetCheck(), 1);
    fx::Button plain(dialog.GetDlgItem(1028));
    plain.Click();
    EXPECT_EQ(plain.GetCheck(), 0);
    plain.SetCheck(1);
    EXPECT_EQ(plain.GetCheck(), 1);
}

TEST_F(WindowTest, HandlerRunsWithTheResourcesOfTheLibraryThatMadeTheWindow)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    {
        fx::ModuleGuard other(OtherModule());
        // The handler runs under the module that made the window, and the other module is current
        // again once Send returns.
        fx::SendMessage(&dialog, 2024);
        EXPECT_STREQ(fx::CurrentModule()->name, "other.dll");
    }
    ASSERT_EQ(dialog.log.size(), 1u);
    EXPECT_EQ(dialog.log[0].module, "fxtest.dll");
}

TEST_F(WindowTest, ModuleGuardRestoresAndTemplatesComeFromTheCurrentModule)
{
    EXPECT_STREQ(fx::CurrentModule()->name, "fxtest.dll");
    {
        fx::ModuleGuard other(OtherModule());
        // Templates and resources are looked up in the current module: the other library has no
        // kCaptioned, but its own kEveryKind template is 175 wide.
        EXPECT_EQ(fx::FindDialogTemplate(kCaptioned), nullptr);
        EXPECT_EQ(fx::FindResource(kImageId, fx::ResourceKind::Bitmap), nullptr);
        Recorder fromOther(kEveryKind);
        ASSERT_TRUE(fromOther.Create());
        EXPECT_EQ(fromOther.GetClientRect().width(), 175);  // the other library's template 900
    }
    EXPECT_STREQ(fx::CurrentModule()->name, "fxtest.dll");
    EXPECT_NE(fx::FindResource(kImageId, fx::ResourceKind::Bitmap), nullptr);
    // The lookup goes by kind too, so the bitmap id is not found as an icon.
    EXPECT_EQ(fx::FindResource(kImageId, fx::ResourceKind::Icon), nullptr);
}

TEST_F(WindowTest, CloseDestroysAModelessWindow)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    // Recorder passes WM_CLOSE to the base, which destroys the modeless window.
    fx::SendMessage(&dialog, fx::WM_CLOSE);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(Window::LiveCount(), liveBefore + 1);  // only the object itself is left
}

TEST_F(WindowTest, PageLiesOverTheHostAreaAndDiesWithItsMaker)
{
    Recorder host(kEveryKind);
    ASSERT_TRUE(host.Create());
    // 1007 is the hidden control from the template, used here only as the area to cover.
    Window* area = host.GetDlgItem(1007);
    QPointer<QWidget> pageWidget;
    {
        Recorder page(kPage);
        // The page takes the area's rectangle, is parented to the host rather than to the area,
        // and is shown although the area is hidden.
        ASSERT_TRUE(page.CreateInside(area));
        const Rect a = area->GetRectInParent(), p = page.GetRectInParent();
        EXPECT_EQ((std::vector<int>{p.left, p.top, p.width(), p.height()}),
                  (std::vector<int>{a.left, a.top, a.width(), a.height()}));
        EXPECT_TRUE(page.IsShown());
        EXPECT_EQ(page.widget()->parentWidget(), host.widget());
        EXPECT_EQ(page.GetParent(), &host);
        // The page's own buttons talk to the page.
        fx::Button(page.GetDlgItem(10)).Click();
        ASSERT_EQ(page.log.size(), 1u);
        EXPECT_TRUE(host.log.empty());
        // QPointer turns null once the widget is deleted, which shows the page's widget died with
        // its object.
        pageWidget = page.widget();
    }
    // The page went with its object; the host stands.
    EXPECT_TRUE(pageWidget.isNull());
    EXPECT_TRUE(host.IsWindow());
    // A page whose host is destroyed first is simply gone.
    Recorder page(kPage);
    ASSERT_TRUE(page.CreateInside(area));
    // Destroying the host takes the page's window with it, so a later Send gets 0.
    host.DestroyWindow();
    EXPECT_FALSE(page.IsWindow());
    EXPECT_EQ(fx::SendMessage(&page, 2025), 0);
}

TEST_F(WindowTest, CaptionlessPopupIsDraggedByItsSurface)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    dialog.MoveWindow(100, 100, 389, 353);
    dialog.ShowWindow(fx::SW_SHOW);
    QWidget* w = dialog.widget();
    // Builds each event with its local and global position, LeftButton as the button and the given
    // button state.
    auto mouse = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    // Pressing at 10,10 and moving to 40,25 drags by 30,15, so the window moves from 100,100 to
    // 130,115.
    mouse(QEvent::MouseMove, {40, 25}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {40, 25}, Qt::NoButton);
    EXPECT_EQ(dialog.GetWindowRect().left, 130);
    EXPECT_EQ(dialog.GetWindowRect().top, 115);
}

TEST_F(WindowTest, ComboBoxSelectionAsTheWalletUsesIt)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    Window* window = dialog.GetDlgItem(1025);
    fx::ComboBox combo(window);
    // Items keep the order they were added in, so AddString returns 0, 1, 2.
    EXPECT_EQ(combo.AddString("home"), 0);
    EXPECT_EQ(combo.AddString("Office"), 1);
    EXPECT_EQ(combo.AddString("office"), 2);
    // Exact, ignoring case, from after the given item and wrapping round.
    EXPECT_EQ(combo.FindStringExact(0, "OFFICE"), 1);
    EXPECT_EQ(combo.FindStringExact(1, "office"), 2);
    EXPECT_EQ(combo.FindStringExact(2, "office"), 1);
    EXPECT_EQ(combo.FindStringExact(0, "HOME"), 0);
    EXPECT_EQ(combo.FindStringExact(-1, "offic"), -1);
    EXPECT_EQ(combo.SelectExact("Home"), 0);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.GetLBText(2), "office");
    // An index past the last item gives an empty text.
    EXPECT_EQ(combo.GetLBText(3), "");
    window->SetWindowText("typed");
    EXPECT_EQ(window->GetWindowText(), "typed");
    // Clearing the selection also clears the field's text.
    EXPECT_EQ(combo.SetCurSel(-1), -1);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(window->GetWindowText(), "");
}

TEST_F(WindowTest, ProgressAndAnimation)
{
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    fx::ProgressBar bar(dialog.GetDlgItem(1030));
    bar.SetRange(0, 100);
    bar.SetPos(42);
    EXPECT_EQ(bar.GetPos(), 42);
    bar.SetPos(250);
    // A position past the range is held at its top, 100.
    EXPECT_EQ(bar.GetPos(), 100);
    fx::Animation clip(dialog.GetDlgItem(1008));
    // An unknown animation id fails to open.
    EXPECT_FALSE(clip.Open(4242));
    ASSERT_TRUE(clip.Open(kAnimationId));
    clip.Play();
    EXPECT_TRUE(clip.IsPlaying());
    clip.Stop();
    EXPECT_FALSE(clip.IsPlaying());
    // Left playing, so the dialog is destroyed at the end of the test while the clip runs.
    clip.Play();
    // Destroyed while playing: the clip's timer goes with it.
}

TEST_F(WindowTest, SubclassedControlAnswersForItsId)
{
    struct Taker : Window {
        int events = 0;
        // Counts each event and returns false so the event goes on to the control.
        bool OnEvent(QEvent&) override
        {
            ++events;
            return false;
        }
    };
    Recorder dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(fx::SW_SHOW);
    Window* original = dialog.GetDlgItem(1000);
    {
        Taker taker;
        // The Taker takes over the existing control's widget; lookups by id and click
        // notifications now name the Taker.
        ASSERT_TRUE(taker.SubclassDlgItem(1000, &dialog));
        EXPECT_EQ(dialog.GetDlgItem(1000), &taker);
        EXPECT_EQ(taker.widget(), original->widget());
        fx::Button(&taker).Click();
        ASSERT_EQ(dialog.log.size(), 1u);
        EXPECT_EQ(reinterpret_cast<Window*>(dialog.log[0].lParam), &taker);
        QEvent event(QEvent::User);
        QApplication::sendEvent(taker.widget(), &event);
        EXPECT_EQ(taker.events, 1);
        // Subclassing fails for an id the dialog lacks.
        EXPECT_FALSE(taker.SubclassDlgItem(4242, &dialog));
    }
    // Once the Taker is gone, the id again maps to the original control, whose window still
    // exists.
    EXPECT_EQ(dialog.GetDlgItem(1000), original);
    EXPECT_TRUE(original->IsWindow());
}

}  // namespace
