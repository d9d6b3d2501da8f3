/*
 * Builds the ISP page's dialog template from row helpers, where each label shares its row's y with
 * its input. It publishes the template in the module's resource table under the DLL's file name.
 */
#include "res/IspPage.h"

#include <array>

#include "fx/ui/DialogTemplate.h"
#include "modules/kit/KitTexts.h"
#include "modules/kit/PageRows.h"

static_assert(sizeof("가") == 3, "the ISP page's labels are code page 949");

namespace zan::ispmodule::res {

namespace {
using fx::ControlKind;
using namespace fx;
using namespace zan::modkit::rows;

// Rows sit 20 apart from y 8. The status line is 30 high so the service's longer messages fit. The
// closing note uses kNone because no code reads it.
constexpr ControlTemplate kIspControls[] = {
    Label(8, zan::modkit::texts::kAmountLabel),
    Value(IDC_AMOUNT, 8),
    Label(28, "ISP 카드사"),
    List(IDC_COMPANY, 28, 60),
    Label(48, "ISP 비밀번호"),
    Field(IDC_PASSWORD, 48, 60, kPassword),
    Label(68, "할부 기간"),
    List(IDC_INSTALMENT, 68, 120),
    {IDC_STATUS, ControlKind::StaticText, 6, 92, 149, 30, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 140, 149, 20, "등록하신 ISP 카드로 결제합니다.", kLabel},
};
const DialogTemplate kIspPage = PageTemplate(IDD_ISP, kIspControls);
const std::array<const DialogTemplate*, 1> kDialogs{&kIspPage};
const ModuleResources kResources{"KVPvcd41.dll", {}, kDialogs};
}  // namespace

const ModuleResources& Resources() { return kResources; }

}  // namespace zan::ispmodule::res
