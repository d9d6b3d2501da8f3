// Image buttons: what they take from their style, which image each state
// shows and how it is drawn through its mask, their answers, and the input
// rules (hover, check box, links, auto-repeat).

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "SkinFixture.h"
#include "SkinUtf8Texts.h"
#include "fx/Resources.h"
#include "fx/Codepage.h"
#include "fx/ui/Button.h"
#include "skin/SkinButton.h"

using namespace zantest;
using zan::skin::SkinButton;
using Shown = SkinButton::Shown;

namespace {

// qobject_cast yields nullptr when the skin's widget is not a QAbstractButton.
QAbstractButton* Widget(SkinButton& b) { return qobject_cast<QAbstractButton*>(b.widget()); }

// Enter and FocusOut are built as QEnterEvent and QFocusEvent, the classes Qt delivers for those
// types. Leave, WindowDeactivate, EnabledChange and any other type go out as a plain QEvent.
void Send(SkinButton& b, QEvent::Type type)
{
    if (type == QEvent::Enter) {
        // Local, scene and global positions are all (5, 5), inside the 20 by 12 button.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(b.widget(), &enter);
    } else if (type == QEvent::FocusOut) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(b.widget(), &out);
    } else {
        QEvent event(type);
        QApplication::sendEvent(b.widget(), &event);
    }
}

// Sends a left-button press or release at (5, 5) inside the button. A release carries no held
// buttons, as a real release would.
void Mouse(SkinButton& b, QEvent::Type type)
{
    QMouseEvent event(type, QPointF(5, 5), b.widget()->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b.widget(), &event);
}

// Pure magenta as a COLORREF, passed as the key of both images so that the fixture's magenta
// frames become see-through.
constexpr fx::COLORREF kKey = fx::RGB(255, 0, 255);

}  // namespace

TEST(SkinButton, AttachTakesDefaultAndCheckBoxFromTheStyle)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    struct Case {
        int id;
        bool isDefault;
        bool checkBox;
    };
    // One row per fixture control that can become a button, pairing each style with whether it
    // should come out default and whether it should come out a check box.
    const Case cases[] = {
        {kPush, false, false},
        {kDefaultPush, true, false},
        {kCheckStyle, false, true},   // the check-box bit on a push button
        {kAutoCheck, false, true},
        {kPlainCheck, false, true},   // a check box control without style bits
    };
    for (const Case& c : cases) {
        SkinButton button;
        ASSERT_TRUE(button.Attach(c.id, dialog.get())) << c.id;
        EXPECT_EQ(button.IsDefault(), c.isDefault) << c.id;
        EXPECT_EQ(button.IsCheckBox(), c.checkBox) << c.id;
        // Every freshly attached button reports flat, whatever its style.
        EXPECT_TRUE(button.IsFlat());
        // After Attach, the dialog's item lookup yields the SkinButton itself, not the control it
        // took over.
        EXPECT_EQ(dialog->GetDlgItem(c.id), &button);
    }
    SkinButton notAButton;
    // A static text cannot be taken over as a button, and an unknown id or a null parent fails as
    // well.
    EXPECT_FALSE(notAButton.Attach(kLabel, dialog.get()));
    SkinButton missing;
    EXPECT_FALSE(missing.Attach(4242, dialog.get()));
    EXPECT_FALSE(missing.Attach(kPush, nullptr));
}

// The button type is a number under the type mask: only the two check-box
// types (and a check-box control) make a check box. Owner-drawn buttons share
// bits with the check box and are push buttons all the same.
TEST(SkinButton, OnlyTheCheckBoxTypesMakeACheckBox)
{
    SkinFixture fixture;
    struct Case {
        int id;
        fx::ControlKind kind;
        unsigned style;
        bool checkBox;
        const char* what;
    };
    using fx::ControlKind;
    const Case cases[] = {
        {2001, ControlKind::PushButton, fx::BS_OWNERDRAW, false, "owner-drawn"},
        {2002, ControlKind::PushButton, fx::WS_TABSTOP | fx::BS_OWNERDRAW, false, "owner-drawn, tab stop"},
        {2003, ControlKind::PushButton, 0x7, false, "group box type"},
        {2004, ControlKind::PushButton, 0xA, false, "push box type"},
        {2005, ControlKind::PushButton, 0x4, false, "radio button type"},
        {2006, ControlKind::PushButton, fx::BS_CHECKBOX, true, "check box"},
        {2007, ControlKind::PushButton, fx::BS_AUTOCHECKBOX, true, "automatic check box"},
        {2008, ControlKind::PushButton, fx::BS_AUTOCHECKBOX | fx::BS_PUSHLIKE, true, "push-like check box"},
        {2009, ControlKind::CheckBox, fx::BS_OWNERDRAW, true, "owner-drawn check-box control"},
    };
    // Every control gets the same 1, 1, 10 by 8 place, so only kind and style differ between rows.
    std::vector<fx::ControlTemplate> rows;
    for (const Case& c : cases)
        rows.push_back({c.id, c.kind, 1, 1, 10, 8, "", c.style});
    // The template's font name is given as CP949 bytes; the string lives to the end of the test
    // because the template keeps only its c_str pointer.
    const std::string font = fx::Utf8ToCp949(zantest::texts::kGulim);
    const fx::DialogTemplate types{kDialog + 1, 0, 0, 60, 60, "", font.c_str(), 9, fx::WS_POPUP, rows};
    const fx::DialogTemplate* dialogs[] = {&types};
    // Reuses the fixture's blobs, so SetImages below still finds kRedIn and kBlueOut; the guard
    // lasts until the end of the test.
    const fx::ModuleResources module{"skintest-types.dll", fixture.Module().blobs, dialogs};
    fx::ModuleGuard guard(module);
    zan::skin::SkinDialog dialog(kDialog + 1);
    ASSERT_TRUE(dialog.Create());
    for (const Case& c : cases) {
        SkinButton button;
        ASSERT_TRUE(button.Attach(c.id, &dialog)) << c.what;
        EXPECT_EQ(button.IsCheckBox(), c.checkBox) << c.what;
        // No row carries BS_DEFPUSHBUTTON, so none may come out as a default button.
        EXPECT_FALSE(button.IsDefault()) << c.what;
    }

    // An owner-drawn push button: the in image under the mouse, and up again
    // after a click.
    SkinButton ownerDrawn;
    ASSERT_TRUE(ownerDrawn.Attach(2001, &dialog));
    ASSERT_EQ(ownerDrawn.SetImages(kRedIn, kKey, kBlueOut, kKey), zan::skin::kOk);
    Send(ownerDrawn, QEvent::Enter);
    EXPECT_EQ(ownerDrawn.ShownImage(), Shown::In);
    Mouse(ownerDrawn, QEvent::MouseButtonPress);
    // The press and release between hover and leave must not leave the owner-drawn button latched
    // down or checked.
    Mouse(ownerDrawn, QEvent::MouseButtonRelease);
    Send(ownerDrawn, QEvent::Leave);
    EXPECT_EQ(ownerDrawn.ShownImage(), Shown::Out);
    EXPECT_FALSE(Widget(ownerDrawn)->isDown());
    EXPECT_FALSE(Widget(ownerDrawn)->isChecked());
}

TEST(SkinButton, SetImagesAnswers)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    struct Case {
        int in, out;
        int answer;
        Shown shown;  // at rest afterwards
    };
    const Case cases[] = {
        {kRedIn, kBlueOut, zan::skin::kOk, Shown::Out},
        {kRedIn, 0, zan::skin::kOk, Shown::In},      // no out image: the in image at rest
        {0, 0, zan::skin::kOk, Shown::None},
        {99, kBlueOut, zan::skin::kInvalidResource, Shown::None},
        {kRedIn, 99, zan::skin::kInvalidResource, Shown::None},
        {kBroken, kBlueOut, zan::skin::kInvalidResource, Shown::None},
    };
    for (const Case& c : cases) {
        // Each call replaces the images set by the previous row, so the shown image depends only
        // on this row. A failing call leaves nothing shown, even though the row before had images.
        EXPECT_EQ(button.SetImages(c.in, kKey, c.out, kKey), c.answer) << c.in << "/" << c.out;
        EXPECT_EQ(button.ShownImage(), c.shown) << c.in << "/" << c.out;
    }
}

TEST(SkinButton, SetColorAnswersAndKeepsTheSlot)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    // Before any SetColor call, the out colours come from the system's button face and button text
    // colours.
    EXPECT_EQ(button.GetColor(zan::skin::kColorBackgroundOut), fx::GetSysColor(fx::COLOR_BTNFACE));
    EXPECT_EQ(button.GetColor(zan::skin::kColorForegroundOut), fx::GetSysColor(fx::COLOR_BTNTEXT));
    // Negative, just past the range, and far past it: each is rejected with kInvalidIndex.
    for (int slot : {-1, 4, 255, 1000})
        EXPECT_EQ(button.SetColor(slot, fx::RGB(1, 2, 3)), zan::skin::kInvalidIndex) << slot;
    // Every slot below kColorSlots stores and returns exactly the colour it was given.
    for (int slot = 0; slot < zan::skin::kColorSlots; ++slot) {
        EXPECT_EQ(button.SetColor(slot, fx::RGB(slot, 2, 3)), zan::skin::kOk) << slot;
        EXPECT_EQ(button.GetColor(slot), fx::RGB(slot, 2, 3));
    }
}

TEST(SkinButton, ImageShownInEachStateOfAPushButton)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    ASSERT_EQ(button.SetImages(kRedIn, kKey, kBlueOut, kKey), zan::skin::kOk);

    EXPECT_EQ(button.ShownImage(), Shown::Out);
    Send(button, QEvent::Enter);
    EXPECT_TRUE(button.IsMouseOver());
    EXPECT_EQ(button.ShownImage(), Shown::In) << "a push button under the mouse";
    Send(button, QEvent::Leave);
    EXPECT_EQ(button.ShownImage(), Shown::Out);
    // setDown on the widget is enough to show the in image, without any mouse event.
    Widget(button)->setDown(true);
    EXPECT_EQ(button.ShownImage(), Shown::In) << "pressed";
    Widget(button)->setDown(false);

    // Each of these ends the hover.
    for (QEvent::Type end : {QEvent::Leave, QEvent::FocusOut, QEvent::WindowDeactivate, QEvent::EnabledChange}) {
        Send(button, QEvent::Enter);
        ASSERT_TRUE(button.IsMouseOver());
        Send(button, end);
        EXPECT_FALSE(button.IsMouseOver()) << end;
        EXPECT_EQ(button.ShownImage(), Shown::Out) << end;
    }

    // After SetFlat(false), an Enter no longer sets the hover flag, so the out image stays.
    button.SetFlat(false);  // hover tracking belongs to flat buttons
    Send(button, QEvent::Enter);
    EXPECT_FALSE(button.IsMouseOver());
    EXPECT_EQ(button.ShownImage(), Shown::Out);
}

TEST(SkinButton, CheckBoxShowsItsStateNotTheHoverAndTogglesBeforeTheParentHears)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    // The three ways a control becomes a check box must all behave alike: the check-box style bit
    // on a push button, an auto check box, and a plain check-box control.
    for (int id : {kCheckStyle, kAutoCheck, kPlainCheck}) {
        // commands is shared across the loop's iterations, so it is emptied for each id.
        dialog->commands.clear();
        SkinButton button;
        ASSERT_TRUE(button.Attach(id, dialog.get()));
        ASSERT_EQ(button.SetImages(kRedIn, kKey, kBlueOut, kKey), zan::skin::kOk);
        EXPECT_EQ(button.ShownImage(), Shown::Out) << id;
        Send(button, QEvent::Enter);
        EXPECT_EQ(button.ShownImage(), Shown::Out) << id << ": no hover look for check boxes";
        Send(button, QEvent::Leave);

        // For a check box, the in image follows the checked state rather than the mouse.
        button.SetCheck(1);
        EXPECT_EQ(button.GetCheck(), 1);
        EXPECT_EQ(button.ShownImage(), Shown::In) << id;

        // One click, one toggle, whatever the control would do by itself; the
        // parent already sees the new state.
        fx::Button(&button).Click();
        EXPECT_EQ(button.GetCheck(), 0) << id;
        fx::Button(&button).Click();
        EXPECT_EQ(button.GetCheck(), 1) << id;
        // checkSeen is the value RecordingDialog read from GetCheck while handling each command.
        // Seeing 0 and then 1 proves that each toggle happened before the parent was told.
        ASSERT_EQ(dialog->commands.size(), 2u) << id;
        EXPECT_EQ(dialog->commands[0].id, id);
        EXPECT_EQ(dialog->commands[0].code, fx::BN_CLICKED);
        EXPECT_EQ(dialog->commands[0].checkSeen, 0);
        EXPECT_EQ(dialog->commands[1].checkSeen, 1);

        // A real mouse click, press then release inside.
        Mouse(button, QEvent::MouseButtonPress);
        Mouse(button, QEvent::MouseButtonRelease);
        EXPECT_EQ(button.GetCheck(), 0) << id;
        // A press and release inside count as one more click and one more toggle, from 1 back to
        // 0.
        EXPECT_EQ(dialog->commands.size(), 3u) << id;
    }
}

TEST(SkinButton, PushButtonsIgnoreSetCheck)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    button.SetCheck(1);
    // SetCheck on a push button stores nothing, and a click does not check it either.
    EXPECT_EQ(button.GetCheck(), 0);
    fx::Button(&button).Click();
    EXPECT_EQ(button.GetCheck(), 0);
}

TEST(SkinButton, ClicksStillReachTheParentOnceTheSkinIsGone)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    {
        SkinButton button;
        ASSERT_TRUE(button.Attach(kPush, dialog.get()));
        // This click, made while the skin exists, is the first of the two commands counted below.
        fx::Button(&button).Click();
    }
    // Once the SkinButton is destroyed, the lookup must return the original control, and its click
    // must still reach the dialog.
    Window* original = dialog->GetDlgItem(kPush);
    ASSERT_NE(original, nullptr);
    fx::Button(original).Click();
    ASSERT_EQ(dialog->commands.size(), 2u);
    EXPECT_EQ(dialog->commands[1].id, kPush);
}

TEST(SkinButton, MaskedImageOverTheDialogBackground)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    // kTeal is a 2 by 2 solid bitmap, and mode 1 stretches it over the whole dialog.
    ASSERT_TRUE(dialog->SetBackground(kTeal, 1));
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    ASSERT_EQ(button.SetImages(kRedIn, kKey, kBlueOut, kKey), zan::skin::kOk);
    button.SetDrawBorder(false);  // as every dialog of the system sets it

    // The 20 by 12 button at (10, 10) centres its 10 by 6 image at (15, 13):
    // the magenta frame lets the background through.
    QImage shot = SkinFixture::Grab(*dialog);
    // (15, 13) is the image's top-left corner and (24, 18) its bottom-right corner, both on the
    // one-pixel magenta frame.
    EXPECT_EQ(shot.pixel(15, 13), kTealRgb) << "key pixel";
    EXPECT_EQ(shot.pixel(24, 18), kTealRgb) << "key pixel";
    // The blue out image fills x 16..23 and y 14..17 inside the frame.
    EXPECT_EQ(shot.pixel(16, 14), kBlue);
    EXPECT_EQ(shot.pixel(23, 17), kBlue);
    EXPECT_EQ(shot.pixel(11, 11), kTealRgb) << "no fill without frame and fill";

    Widget(button)->setDown(true);  // pressed: the in image, one pixel right and down
    shot = SkinFixture::Grab(*dialog);
    // Shifted by one pixel, the image's frame corner lands on (16, 14) and shows teal, while (24,
    // 18) now falls inside the red area.
    EXPECT_EQ(shot.pixel(16, 14), kTealRgb);
    EXPECT_EQ(shot.pixel(17, 15), kRed);
    EXPECT_EQ(shot.pixel(24, 18), kRed);
    Widget(button)->setDown(false);

    Send(button, QEvent::Enter);  // hover: the in image in place
    shot = SkinFixture::Grab(*dialog);
    // Under the mouse the image stays in place, so (16, 14) is inside and red while (15, 13)
    // remains a key pixel.
    EXPECT_EQ(shot.pixel(16, 14), kRed);
    EXPECT_EQ(shot.pixel(15, 13), kTealRgb);
}

TEST(SkinButton, FrameAndFillUseTheColourSlotsOrTheBackgroundCopy)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    ASSERT_TRUE(dialog->SetBackground(kTeal, 1));
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    ASSERT_EQ(button.SetImages(kRedIn, kKey, kBlueOut, kKey), zan::skin::kOk);
    // Only the two background slots are set; both fills are probed at (11, 11), just inside the
    // button's corner.
    button.SetColor(zan::skin::kColorBackgroundIn, fx::RGB(0, 200, 0));
    button.SetColor(zan::skin::kColorBackgroundOut, fx::RGB(10, 20, 30));

    QImage shot = SkinFixture::Grab(*dialog);
    EXPECT_EQ(shot.pixel(11, 11), qRgb(10, 20, 30));
    // The key pixels show the out background fill, not the dialog's teal.
    EXPECT_EQ(shot.pixel(15, 13), qRgb(10, 20, 30)) << "the fill shows through the key";
    EXPECT_EQ(shot.pixel(10, 10), qRgb(10, 20, 30)) << "no border at rest";

    Send(button, QEvent::Enter);
    shot = SkinFixture::Grab(*dialog);
    // Under the mouse, the in background colour fills the button instead.
    EXPECT_EQ(shot.pixel(11, 11), qRgb(0, 200, 0));
    // The COLORREF channels are unpacked into a QRgb so that it compares with grabbed pixels.
    const QRgb highlight = qRgb(fx::GetRValue(fx::GetSysColor(fx::COLOR_BTNHIGHLIGHT)),
                                fx::GetGValue(fx::GetSysColor(fx::COLOR_BTNHIGHLIGHT)),
                                fx::GetBValue(fx::GetSysColor(fx::COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(shot.pixel(10, 10), highlight) << "a raised flat border under the mouse";
    Send(button, QEvent::Leave);

    button.SetDrawTransparent(true);  // the parent's own pixels instead of the fill
    shot = SkinFixture::Grab(*dialog);
    EXPECT_EQ(shot.pixel(11, 11), kTealRgb);
    EXPECT_EQ(shot.pixel(15, 13), kTealRgb);
    EXPECT_EQ(shot.pixel(16, 14), kBlue);
}

TEST(SkinButton, LinksOpenOnClickExceptInCheckBoxMode)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    std::vector<std::string> opened;
    // The opener is shared by every SkinButton, so it is reset to nullptr before the assertions,
    // leaving no lambda that points at this test's local vector.
    SkinButton::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    SkinButton link, check;
    ASSERT_TRUE(link.Attach(kPush, dialog.get()));
    ASSERT_TRUE(check.Attach(kCheckStyle, dialog.get()));
    fx::Button(&link).Click();
    EXPECT_TRUE(opened.empty()) << "no address, nothing to open";
    link.SetUrl("http://127.0.0.1/help/");
    check.SetUrl("http://127.0.0.1/other/");
    fx::Button(&link).Click();
    // The check box has a URL too, but in check-box mode it opens nothing.
    fx::Button(&check).Click();
    SkinButton::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1/help/"});
    // Three commands reach the parent: the link clicked without a URL, the link clicked with one,
    // and the check box.
    EXPECT_EQ(dialog->commands.size(), 3u) << "the parent hears every click";
}

TEST(SkinButton, AutoRepeatSendsTheCommandAtTheFirstPress)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    // The interval, 40, is passed straight through to the widget's autoRepeatInterval.
    button.SetAutoRepeat(true, 40);
    EXPECT_TRUE(Widget(button)->autoRepeat());
    EXPECT_EQ(Widget(button)->autoRepeatInterval(), 40);
    // With auto-repeat on, the press alone sends a command and the release sends another, so one
    // click gives two commands.
    Mouse(button, QEvent::MouseButtonPress);
    EXPECT_EQ(dialog->commands.size(), 1u);
    Mouse(button, QEvent::MouseButtonRelease);
    EXPECT_EQ(dialog->commands.size(), 2u);

    button.SetAutoRepeat(false);
    Mouse(button, QEvent::MouseButtonPress);
    EXPECT_EQ(dialog->commands.size(), 2u) << "without auto-repeat only the click counts";
    Mouse(button, QEvent::MouseButtonRelease);
    EXPECT_EQ(dialog->commands.size(), 3u);
}

TEST(SkinButton, TooltipsCursorAndTheirInactiveForms)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog();
    SkinButton button;
    ASSERT_TRUE(button.Attach(kPush, dialog.get()));
    // The tooltip is passed as CP949 bytes and must come back as the same text in the widget's
    // QString.
    const std::string tip = fx::Utf8ToCp949(zantest::texts::kCardTooltip);
    button.SetTooltipText(tip.c_str());
    EXPECT_EQ(button.widget()->toolTip(), QString::fromUtf8(zantest::texts::kCardTooltip));
    // Passing false as the second argument clears the tip, even though text is given.
    button.SetTooltipText(tip.c_str(), false);
    EXPECT_TRUE(button.widget()->toolTip().isEmpty());
    const std::string longTip(300, 'x');
    button.SetTooltipText(longTip.c_str());
    EXPECT_TRUE(button.widget()->toolTip().contains(QStringLiteral("width=\"400\""))) << "long tips wrap at 400 pixels";

    // kCursor is the fixture's PNG cursor and gives a bitmap cursor; an id with no cursor falls
    // back to the pointing hand.
    button.SetCursor(kCursor);
    EXPECT_EQ(button.widget()->cursor().shape(), Qt::BitmapCursor);
    button.SetCursor(4242);
    EXPECT_EQ(button.widget()->cursor().shape(), Qt::PointingHandCursor);
}
