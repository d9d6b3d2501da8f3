/*
 * Holds the card page's prompts and refusals in code page 949, plus the card companies with their
 * two-digit payment codes. CardCompanies hands these out as a view over static storage.
 */
#include "CardTexts.h"

static_assert(sizeof("가") == 3, "the card module's texts are code page 949");

namespace zan::cardmodule::texts {

const char kCaption[] = "신용카드 결제";
const char kCombinedNote[] = "포인트로 결제하고 남은 금액을 카드로 결제합니다.";
const char kChooseCompany[] = "카드 종류를 선택하십시오.";
const char kNumberDigits[] = "카드 번호는 13~19자리 숫자로 입력하십시오.";
const char kNumberCheck[] = "카드 번호가 올바르지 않습니다. 카드에 적힌 번호를 다시 확인하십시오.";
const char kExpiryFormat[] = "유효기간의 월(MM)과 년(YY)을 두 자리 숫자로 입력하십시오.";
const char kExpiryPast[] = "유효기간이 지난 카드입니다. 유효기간을 다시 확인하십시오.";
const char kChooseInstalment[] = "할부 기간을 선택하십시오.";

namespace {
// offeredCompanies walks this array in order, so the combo box keeps this order even when the
// merchant lists codes differently. Every code appears once.
const CardCompany kCompanies[] = {
    {"11", "BC카드"},     {"06", "국민계열"},   {"01", "외환계열"},  {"12", "삼성카드"},
    {"13", "LG카드"},     {"14", "신한카드"},   {"03", "AMEX카드"},  {"04", "Diners카드"},
    {"21", "해외비자"},   {"22", "해외마스터"}, {"23", "해외JCB"},   {"24", "해외AMEX"},
    {"25", "해외Diners"}, {"99", "기타카드"},
};
}  // namespace

std::span<const CardCompany> CardCompanies() { return kCompanies; }

}  // namespace zan::cardmodule::texts
