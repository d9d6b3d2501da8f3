/*
 * Defines the ISP module's code page 949 messages and its fixed card company table. The table's
 * order is the company combo box's order, and each code goes to the ISP service and the payment
 * data.
 */
#include "IspTexts.h"

static_assert(sizeof("가") == 3, "the ISP module's texts are code page 949");

namespace zan::ispmodule::texts {

const char kCaption[] = "ISP 결제";
const char kChooseCompany[] = "ISP 카드사를 선택하십시오.";
const char kEnterPassword[] = "ISP 비밀번호를 숫자로 입력하십시오.";
const char kWrongPassword[] = "ISP 비밀번호가 맞지 않습니다. 다시 입력하십시오.";
const char kRefused[] = "ISP 인증을 받지 못했습니다. 입력하신 내용을 확인하십시오.";
const char kServiceDown[] = "ISP 인증 서버에 연결할 수 없습니다. 잠시 후 다시 시도하거나 취소하십시오.";
const char kNoSessionKey[] = "ISP 인증 서버의 응답이 올바르지 않습니다. 잠시 후 다시 시도하십시오.";

namespace {
const IspCompany kCompanies[] = {
    {"11", "BC카드"},
    {"06", "국민카드"},
};
}  // namespace

std::span<const IspCompany> IspCompanies() { return kCompanies; }

}  // namespace zan::ispmodule::texts
