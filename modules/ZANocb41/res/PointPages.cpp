#include "res/PointPages.h"

#include <array>

#include "fx/ui/DialogTemplate.h"
#include "modules/kit/KitTexts.h"
#include "modules/kit/PageRows.h"

static_assert(sizeof("가") == 3, "the OK Cashbag pages' labels are code page 949");

namespace zan::pointmodule::res {

namespace {
using fx::ControlKind;
using namespace fx;

using namespace zan::modkit::rows;

constexpr unsigned kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr unsigned kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr unsigned kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

constexpr ControlTemplate kCardControls[] = {
    {kNone, ControlKind::StaticText, 6, 8, 149, 10, "OK Cashbag 포인트로 결제합니다.", kLabel},
    Label(28, "카드 번호"),
    Field(IDC_CARD_NUMBER, 28),
    Label(48, "비밀번호"),
    Field(IDC_PASSWORD, 48, 40, kPassword),
};
constexpr ControlTemplate kPointsControls[] = {
    Label(8, zan::modkit::texts::kAmountLabel),
    Value(IDC_TOTAL, 8),
    Label(28, "사용 포인트"),
    Field(IDC_POINTS, 28, 60),
    {IDC_REST_BY_CARD, ControlKind::CheckBox, 6, 48, 149, 10, "남은 금액은 신용카드로 결제", kCheck},
};
constexpr ControlTemplate kAccumulateControls[] = {
    {kNone, ControlKind::StaticText, 7, 7, 150, 10, "포인트를 적립할 OK Cashbag 카드 번호", kLabel},
    {IDC_ACCUMULATE_NUMBER, ControlKind::Edit, 7, 22, 150, 12, "", kEdit},
    {IDC_ACCUMULATE_OK, ControlKind::PushButton, 30, 42, 45, 14, "확인", kDefaultButton},
    {IDC_ACCUMULATE_CANCEL, ControlKind::PushButton, 90, 42, 45, 14, "취소", kButton},
};
constexpr unsigned kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
const DialogTemplate kCardPage = PageTemplate(IDD_CARD, kCardControls);
const DialogTemplate kPointsPage = PageTemplate(IDD_POINTS, kPointsControls);
const DialogTemplate kAccumulate{IDD_ACCUMULATE, 0, 0, 164, 62, "OK Cashbag 포인트 적립", "굴림", 9, kModalStyle,
                                 kAccumulateControls};
const std::array<const DialogTemplate*, 3> kDialogs{&kCardPage, &kPointsPage, &kAccumulate};
const ModuleResources kResources{"ZANocb41.dll", {}, kDialogs};
}  // namespace

const ModuleResources& Resources() { return kResources; }

}  // namespace zan::pointmodule::res
