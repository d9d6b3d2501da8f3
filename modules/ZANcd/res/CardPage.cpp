#include "res/CardPage.h"

#include <array>

#include "fx/ui/DialogTemplate.h"

static_assert(sizeof("가") == 3, "the card page's labels are code page 949");

namespace zan::cardmodule::res {

namespace {
using fx::ControlKind;
using namespace fx;

constexpr unsigned kLabel = WS_CHILD | WS_VISIBLE;
constexpr unsigned kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr unsigned kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr int kNone = -1;

constexpr ControlTemplate kCardControls[] = {
    {kNone, ControlKind::StaticText, 6, 8, 50, 10, "결제 금액", kLabel},
    {IDC_AMOUNT, ControlKind::StaticText, 60, 8, 95, 10, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 28, 50, 10, "카드 종류", kLabel},
    {IDC_COMPANY, ControlKind::ComboBox, 60, 26, 95, 120, "", kList},
    {kNone, ControlKind::StaticText, 6, 48, 50, 10, "카드 번호", kLabel},
    {IDC_NUMBER, ControlKind::Edit, 60, 46, 95, 12, "", kEdit},
    {kNone, ControlKind::StaticText, 6, 68, 50, 10, "유효기간", kLabel},
    {IDC_EXPIRY_MONTH, ControlKind::Edit, 60, 66, 20, 12, "", kEdit},
    {kNone, ControlKind::StaticText, 82, 68, 12, 10, "월", kLabel},
    {IDC_EXPIRY_YEAR, ControlKind::Edit, 96, 66, 20, 12, "", kEdit},
    {kNone, ControlKind::StaticText, 118, 68, 12, 10, "년", kLabel},
    {kNone, ControlKind::StaticText, 6, 88, 50, 10, "할부 기간", kLabel},
    {IDC_INSTALMENT, ControlKind::ComboBox, 60, 86, 95, 120, "", kList},
    {IDC_NOTE, ControlKind::StaticText, 6, 110, 149, 20, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 140, 149, 20, "카드 정보는 암호화되어 전송됩니다.", kLabel},
};
const DialogTemplate kCardPage{IDD_CARD, 0, 0, 161, 170, "", "굴림", 9, WS_CHILD, kCardControls};
const std::array<const DialogTemplate*, 1> kDialogs{&kCardPage};
const ModuleResources kResources{"ZANcd.dll", {}, kDialogs};
}  // namespace

const ModuleResources& Resources() { return kResources; }

}  // namespace zan::cardmodule::res
