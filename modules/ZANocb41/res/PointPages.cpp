/*
 * Builds the OK Cashbag module's dialog templates in code rather than from a resource script. Two
 * child pages are hosted in the payment window: the card page for step 0 and the points page for
 * step 1. A third template is the modal accumulation dialog. All three are bundled into the
 * ModuleResources that Resources() returns to the module's guard.
 */
#include "res/PointPages.h"

#include <array>

#include "fx/ui/DialogTemplate.h"

static_assert(sizeof("가") == 3, "the OK Cashbag pages' labels are code page 949");

namespace zan::pointmodule::res {

namespace {
using fx::ControlKind;
using namespace fx;

// Labels are visible children with no tab stop, so the tab order moves only through the edits, the
// check box and the buttons.
constexpr unsigned kLabel = WS_CHILD | WS_VISIBLE;
constexpr unsigned kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Password edits add ES_PASSWORD, which masks the typed digits.
constexpr unsigned kPassword = kEdit | ES_PASSWORD;
constexpr unsigned kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr unsigned kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr unsigned kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Controls with this id are never looked up by the page code.
constexpr int kNone = -1;

// Both pages put their labels at x 6 and their fields at x 60, and step down 20 units a row.
constexpr ControlTemplate kCardControls[] = {
    {kNone, ControlKind::StaticText, 6, 8, 149, 10, "OK Cashbag 포인트로 결제합니다.", kLabel},
    {kNone, ControlKind::StaticText, 6, 28, 50, 10, "카드 번호", kLabel},
    {IDC_CARD_NUMBER, ControlKind::Edit, 60, 26, 95, 12, "", kEdit},
    {kNone, ControlKind::StaticText, 6, 48, 50, 10, "비밀번호", kLabel},
    {IDC_PASSWORD, ControlKind::Edit, 60, 46, 40, 12, "", kPassword},
};
constexpr ControlTemplate kPointsControls[] = {
    {kNone, ControlKind::StaticText, 6, 8, 50, 10, "결제 금액", kLabel},
    {IDC_TOTAL, ControlKind::StaticText, 60, 8, 95, 10, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 28, 50, 10, "사용 포인트", kLabel},
    {IDC_POINTS, ControlKind::Edit, 60, 26, 60, 12, "", kEdit},
    {IDC_REST_BY_CARD, ControlKind::CheckBox, 6, 48, 149, 10, "남은 금액은 신용카드로 결제", kCheck},
};
// The buttons take ids 1 and 2, the standard OK and Cancel command ids of a Windows dialog.
constexpr ControlTemplate kAccumulateControls[] = {
    {kNone, ControlKind::StaticText, 7, 7, 150, 10, "포인트를 적립할 OK Cashbag 카드 번호", kLabel},
    {IDC_ACCUMULATE_NUMBER, ControlKind::Edit, 7, 22, 150, 12, "", kEdit},
    {IDC_ACCUMULATE_OK, ControlKind::PushButton, 30, 42, 45, 14, "확인", kDefaultButton},
    {IDC_ACCUMULATE_CANCEL, ControlKind::PushButton, 90, 42, 45, 14, "취소", kButton},
};
// Pages carry only WS_CHILD, with no caption or border, so they sit inside the host area and
// appear only when shown.
constexpr unsigned kPageStyle = WS_CHILD;
// The accumulation dialog has its own caption and system menu and is centred over its owner.
constexpr unsigned kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
const DialogTemplate kCardPage{IDD_CARD, 0, 0, 161, 170, "", "굴림", 9, kPageStyle, kCardControls};
const DialogTemplate kPointsPage{IDD_POINTS, 0, 0, 161, 170, "", "굴림", 9, kPageStyle, kPointsControls};
const DialogTemplate kAccumulate{IDD_ACCUMULATE, 0, 0, 164, 62, "OK Cashbag 포인트 적립", "굴림", 9, kModalStyle,
                                 kAccumulateControls};
// Lists every template this module may create; there are three.
const std::array<const DialogTemplate*, 3> kDialogs{&kCardPage, &kPointsPage, &kAccumulate};
const ModuleResources kResources{"ZANocb41.dll", {}, kDialogs};
}  // namespace

// Returns one static object, so the reference stays valid while the library is loaded.
const ModuleResources& Resources() { return kResources; }

}  // namespace zan::pointmodule::res
