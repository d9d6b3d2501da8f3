/*
 * Defines, as constant data, the payment window's dialog template and a sample method page. Each
 * control row gives its id, kind, position and size in dialog units, text and style. The main
 * dialog holds a title, a help link, nine method buttons down the left, a hidden group box marking
 * the host area, the bottom buttons and a banner strip.
 */
#include "main/res/PaymentDialog.h"

#include "main/window/PaymentControls.h"

namespace zan::main::res {

namespace {
using fx::ControlKind;
using fx::ControlTemplate;
using namespace fx;
using namespace zan::main::ids;

// Borderless and captionless: the background image is the whole face, and
// the window is dragged by its surface.
constexpr unsigned kDialogStyle = WS_POPUP;
// Visible children carry WS_VISIBLE; the host area uses only WS_CHILD with WS_HIDDEN, so it stays
// invisible and only marks a rectangle.
constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;
// BS_OWNERDRAW hands the painting of these buttons to their parent window.
constexpr unsigned kImageButton = kChild | WS_TABSTOP | BS_OWNERDRAW;
// The method buttons stay down while their method is selected.
constexpr unsigned kMethodButton = kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;

// The method buttons form one column at x 3. Their tops lie 16 apart (34, 50, up to 146), and the
// last one sits at 163.
constexpr int kMethodX = 3, kMethodW = 52, kMethodH = 17;

// OK and Next share the rectangle at 164,206, so only one of them is meant to show at a time. The
// host area's 161x170 matches the sample page's size.
constexpr ControlTemplate kControls[] = {
    {kTitle, ControlKind::StaticText, 77, 3, 135, 15, "", kChild},
    {kHelpLink, ControlKind::ImageStatic, 194, 18, 19, 10, "306", kChild | SS_NOTIFY},
    {1027, ControlKind::CheckBox, kMethodX, 34, kMethodW, kMethodH, "", kMethodButton},
    {1028, ControlKind::CheckBox, kMethodX, 50, kMethodW, kMethodH, "", kMethodButton},
    {1029, ControlKind::CheckBox, kMethodX, 66, kMethodW, kMethodH, "", kMethodButton},
    {1030, ControlKind::CheckBox, kMethodX, 82, kMethodW, kMethodH, "", kMethodButton},
    {1031, ControlKind::CheckBox, kMethodX, 98, kMethodW, kMethodH, "", kMethodButton},
    {1032, ControlKind::CheckBox, kMethodX, 114, kMethodW, kMethodH, "", kMethodButton},
    {1033, ControlKind::CheckBox, kMethodX, 130, kMethodW, kMethodH, "", kMethodButton},
    {1034, ControlKind::CheckBox, kMethodX, 146, kMethodW, kMethodH, "", kMethodButton},
    {1035, ControlKind::CheckBox, kMethodX, 163, kMethodW, kMethodH, "", kMethodButton},
    {kHostArea, ControlKind::GroupBox, 58, 32, 161, 170, "", WS_CHILD | WS_HIDDEN},
    {kOk, ControlKind::PushButton, 164, 206, 26, 13, "", kImageButton},
    {kNext, ControlKind::PushButton, 164, 206, 26, 13, "", kImageButton},
    {kBack, ControlKind::PushButton, 138, 206, 26, 13, "", kImageButton},
    {kCancel, ControlKind::PushButton, 191, 206, 26, 13, "", kImageButton},
    {kAccumulate, ControlKind::PushButton, 61, 206, 37, 13, "", kImageButton},
    {kBanner, ControlKind::BrowserView, 1, 222, 220, 12, "", kChild},
};
// Labels use -1 because they need no id; 3003 to 3005 are the page's input controls.
constexpr ControlTemplate kSampleControls[] = {
    {-1, ControlKind::StaticText, 6, 6, 140, 10, "신용카드 정보를 입력하세요.", kChild},
    {-1, ControlKind::StaticText, 6, 24, 40, 10, "카드번호", kChild},
    {3003, ControlKind::Edit, 50, 22, 100, 12, "", kChild | WS_TABSTOP | ES_AUTOHSCROLL},
    {-1, ControlKind::StaticText, 6, 42, 40, 10, "유효기간", kChild},
    {3004, ControlKind::Edit, 50, 40, 40, 12, "", kChild | WS_TABSTOP | ES_AUTOHSCROLL},
    {3005, ControlKind::CheckBox, 6, 60, 140, 10, "약관에 동의합니다", kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
};
}  // namespace

const fx::DialogTemplate kSamplePage = {
    kSamplePageId, 0, 0, 161, 170, "", "굴림", 9, WS_CHILD, kSampleControls,
};

// The dialog is 222x235 units tall enough for the banner, whose bottom lies at 222+12=234.
const fx::DialogTemplate kPaymentDialog = {
    ids::kPaymentDialog, 0, 0, 222, 235, "", "굴림", 9, kDialogStyle, kControls,
};

}  // namespace zan::main::res
