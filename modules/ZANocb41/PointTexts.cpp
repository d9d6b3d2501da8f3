/*
 * Defines the OK Cashbag caption and the messages its pages show when they refuse a field.
 */
#include "PointTexts.h"

// Stops a build that stores the literal as UTF-8 (4 bytes with the terminator) instead of two-byte
// code page 949.
static_assert(sizeof("가") == 3, "the OK Cashbag module's texts are code page 949");

namespace zan::pointmodule::texts {

const char kCaption[] = "OK Cashbag";
const char kCardDigits[] = "OK Cashbag 카드 번호 16자리를 숫자로 입력하십시오.";
const char kPasswordDigits[] = "OK Cashbag 비밀번호 4자리를 숫자로 입력하십시오.";
const char kNoCard[] = "OK Cashbag 카드 번호를 먼저 입력하십시오. [이전]을 누르십시오.";
const char kPointsDigits[] = "사용할 포인트를 숫자로 입력하십시오.";
const char kPointsNotAll[] =
    "사용할 포인트가 결제 금액보다 적습니다. 남은 금액을 신용카드로 결제하려면 아래 항목을 선택하십시오.";
const char kPointsTooMany[] = "사용할 포인트가 결제 금액보다 많습니다.";
const char kPointsAll[] = "포인트로 전액을 결제할 때는 신용카드 결제를 선택하지 마십시오.";

}  // namespace zan::pointmodule::texts
