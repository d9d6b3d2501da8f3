#include "res/IspPage.h"

#include <array>

#include "fx/ui/DialogTemplate.h"

static_assert(sizeof("가") == 3, "the ISP page's labels are code page 949");

namespace zan::ispmodule::res {

namespace {
using fx::ControlKind;
using namespace fx;

constexpr unsigned kLabel = WS_CHILD | WS_VISIBLE;
constexpr unsigned kPassword = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD;
constexpr unsigned kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr int kNone = -1;

constexpr ControlTemplate kIspControls[] = {
    {kNone, ControlKind::StaticText, 6, 8, 50, 10, "결제 금액", kLabel},
    {IDC_AMOUNT, ControlKind::StaticText, 60, 8, 95, 10, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 28, 50, 10, "ISP 카드사", kLabel},
    {IDC_COMPANY, ControlKind::ComboBox, 60, 26, 95, 60, "", kList},
    {kNone, ControlKind::StaticText, 6, 48, 50, 10, "ISP 비밀번호", kLabel},
    {IDC_PASSWORD, ControlKind::Edit, 60, 46, 60, 12, "", kPassword},
    {kNone, ControlKind::StaticText, 6, 68, 50, 10, "할부 기간", kLabel},
    {IDC_INSTALMENT, ControlKind::ComboBox, 60, 66, 95, 120, "", kList},
    {IDC_STATUS, ControlKind::StaticText, 6, 92, 149, 30, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 140, 149, 20, "등록하신 ISP 카드로 결제합니다.", kLabel},
};
const DialogTemplate kIspPage{IDD_ISP, 0, 0, 161, 170, "", "굴림", 9, WS_CHILD, kIspControls};
const std::array<const DialogTemplate*, 1> kDialogs{&kIspPage};
const ModuleResources kResources{"KVPvcd41.dll", {}, kDialogs};
}  // namespace

const ModuleResources& Resources() { return kResources; }

}  // namespace zan::ispmodule::res
