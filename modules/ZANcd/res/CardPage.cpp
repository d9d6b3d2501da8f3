/*
 * Describes the card page as a static control table, wrapped in the one dialog template of the
 * module's resource table. LoadDLL gives these resources to its ModuleGuard, and the page fills
 * the amount, companies, note and instalments through the IDs in CardPage.h.
 */
#include "res/CardPage.h"

#include <array>

#include "fx/ui/DialogTemplate.h"
#include "modules/kit/KitTexts.h"
#include "modules/kit/PageRows.h"

static_assert(sizeof("가") == 3, "the card page's labels are code page 949");

namespace zan::cardmodule::res {

namespace {
using fx::ControlKind;
using namespace fx;
using namespace zan::modkit::rows;

constexpr ControlTemplate kCardControls[] = {
    Label(8, zan::modkit::texts::kAmountLabel),
    Value(IDC_AMOUNT, 8),
    Label(28, "카드 종류"),
    List(IDC_COMPANY, 28, 120),
    Label(48, "카드 번호"),
    Field(IDC_NUMBER, 48),
    Label(68, "유효기간"),
    Field(IDC_EXPIRY_MONTH, 68, 20),
    {kNone, ControlKind::StaticText, 82, 68, 12, 10, "월", kLabel},
    {IDC_EXPIRY_YEAR, ControlKind::Edit, 96, 66, 20, 12, "", kEdit},
    {kNone, ControlKind::StaticText, 118, 68, 12, 10, "년", kLabel},
    Label(88, "할부 기간"),
    List(IDC_INSTALMENT, 88, 120),
    {IDC_NOTE, ControlKind::StaticText, 6, 110, 149, 20, "", kLabel},
    {kNone, ControlKind::StaticText, 6, 140, 149, 20, "카드 정보는 암호화되어 전송됩니다.", kLabel},
};
const DialogTemplate kCardPage = PageTemplate(IDD_CARD, kCardControls);
const std::array<const DialogTemplate*, 1> kDialogs{&kCardPage};
const ModuleResources kResources{"ZANcd.dll", {}, kDialogs};
}  // namespace

const ModuleResources& Resources() { return kResources; }

}  // namespace zan::cardmodule::res
