/*
 * Defines the Netimoney module's captions, labels, notes and refusal messages as the byte strings
 * that NetiTexts.h declares.
 */
#include "NetiTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
// In code page 949 a Hangul syllable takes two bytes, so the literal and its terminator make 3; a
// UTF-8 compile makes 4 and stops the build here.
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::neti::texts {

const char* const kCaption = "네티머니";
const char* const kCardTitle = "네티머니 1/2 - 카드 확인";
const char* const kCardNumberLabel = "카드 번호";
const char* const kPasswordLabel = "비밀번호";
const char* const kCardNote = "네티머니 카드의 번호 16자리와 비밀번호(숫자 4~8자리)를 입력하고 다음을 누르십시오.";
const char* const kAmountTitle = "네티머니 2/2 - 포인트 사용";
const char* const kPricePrefix = "결제 금액: ";
const char* const kPointsLabel = "사용할 포인트";
const char* const kPointsNote = "포인트로 낼 만큼 입력하십시오(없으면 0). 나머지는 네티머니로 지불합니다.";

// These messages are shown when a page refuses a field.
const char* const kBadCardNumber = "네티머니 카드 번호는 숫자 16자리입니다. 다시 입력하십시오.";
const char* const kBadPassword = "네티머니 비밀번호는 숫자 4~8자리입니다.";
const char* const kBadPoints = "사용할 포인트는 0부터 결제 금액까지의 숫자로 입력하십시오.";

}  // namespace zan::neti::texts
