/*
 * The Korean captions, labels and error messages of the Nemo pages, stored as code page 949 bytes.
 * The page templates and the refusals in NemoModule use them.
 */
#include "NemoTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
// A Hangul syllable is two bytes under code page 949, so with the terminator the size is 3. The
// check is skipped only when ZAN_UTF8_LITERALS is defined.
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::nemo::texts {

const char* const kCaption = "네모";
const char* const kLoginTitle = "네모 1/2 - 네모 ID";
const char* const kIdLabel = "네모 ID";
const char* const kPasswordLabel = "비밀번호";
const char* const kLoginNote =
    "네모에 등록한 휴대폰 번호(숫자만)와 네모 비밀번호(숫자 4~8자리)를 입력하고 다음을 누르십시오.";
const char* const kConfirmTitle = "네모 2/2 - 결제 확인";
const char* const kIdPrefix = "네모 ID: ";
const char* const kAmountPrefix = "결제 금액: ";
const char* const kAgree = "위 내용으로 결제합니다.";

const char* const kBadId = "네모 ID는 01로 시작하는 휴대폰 번호 10~11자리입니다. 다시 입력하십시오.";
const char* const kBadPassword = "네모 비밀번호는 숫자 4~8자리입니다.";
const char* const kNotAgreed = "결제 내용을 확인하고 '위 내용으로 결제합니다.'를 선택하십시오.";

}  // namespace zan::nemo::texts
