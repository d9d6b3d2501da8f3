/*
 * Korean messages and the single purse page template for the Mondex module, in code page 949.
 * kPageTemplates holds only that page, which serves step 0.
 */
#include "MondexTexts.h"

#include "fx/WinTypes.h"

// Two bytes per Hangul syllable plus the terminator gives 3 under code page 949. UTF-8 would give
// 4 and stop the build.
static_assert(sizeof("가") == 3, "code page 949 texts");

namespace zan::mondex {

namespace texts {
const char kCaption[] = "몬덱스 전자화폐";
const char kWon[] = "원";
const char kNoCard[] = "전자화폐 카드를 읽을 수 없습니다. 카드와 카드 리더기를 확인하여 주십시오.";
const char kBadPin[] = "전자화폐 비밀번호 4자리를 숫자로 입력하여 주십시오.";
const char kWrongPin[] = "전자화폐 비밀번호가 맞지 않습니다. 다시 입력하여 주십시오.";
const char kShortBalance[] = "전자화폐 잔액(%s)이 결제 금액보다 적어 결제할 수 없습니다.";
const char kBadAmount[] = "결제 금액이 올바르지 않아 전자화폐로 결제할 수 없습니다.";
const char kDebitFailed[] = "전자화폐에서 결제 금액을 인출하지 못했습니다. 잔액을 확인하시고 다시 시도하여 주십시오.";
const char kReady[] = "비밀번호를 입력하고 확인 버튼을 누르시면 결제 금액이 전자화폐에서 인출됩니다.";
}  // namespace texts

namespace {

using fx::ControlKind;

// The purse id, balance, amount and status controls start empty and are written by the purse page
// from the card and the request.
const fx::ControlTemplate kPurseControls[] = {
    {-1, ControlKind::StaticText, 6, 8, 149, 10, "몬덱스 전자화폐 결제", 0},
    {-1, ControlKind::StaticText, 6, 28, 50, 10, "전자화폐 번호", 0},
    {ids::kPurseId, ControlKind::StaticText, 60, 28, 95, 10, "", 0},
    {-1, ControlKind::StaticText, 6, 42, 50, 10, "잔액", 0},
    {ids::kBalance, ControlKind::StaticText, 60, 42, 95, 10, "", 0},
    {-1, ControlKind::StaticText, 6, 56, 50, 10, "결제 금액", 0},
    {ids::kAmount, ControlKind::StaticText, 60, 56, 95, 10, "", 0},
    {-1, ControlKind::StaticText, 6, 76, 50, 10, "비밀번호", 0},
    {ids::kPinEdit, ControlKind::Edit, 60, 74, 40, 12, "", fx::WS_TABSTOP | fx::ES_PASSWORD},
    {ids::kStatus, ControlKind::StaticText, 6, 96, 149, 40, "", 0},
};
const fx::DialogTemplate kPursePage{ids::kPursePage, 0, 0, 161, 170, "", "굴림", 9, fx::WS_CHILD, kPurseControls};

}  // namespace

const std::array<const fx::DialogTemplate*, 1> kPageTemplates{&kPursePage};

}  // namespace zan::mondex
