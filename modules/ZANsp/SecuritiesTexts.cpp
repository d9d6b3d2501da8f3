#include "SecuritiesTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::securities::texts {

const char* const kCaption = "증권계좌";
const char* const kTitle = "증권계좌로 지불";
const char* const kAccountLabel = "증권계좌 번호";
const char* const kPasswordLabel = "계좌 비밀번호";
const char* const kNote = "증권계좌 번호(숫자 10~14자리)와 계좌 비밀번호(숫자 4자리)를 입력하고 확인을 누르십시오.";
const char* const kBadAccount = "증권계좌 번호는 숫자 10~14자리입니다. 다시 입력하십시오.";
const char* const kBadPassword = "증권계좌 비밀번호는 숫자 4자리입니다.";

}  // namespace zan::securities::texts
