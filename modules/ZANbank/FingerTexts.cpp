#include "FingerTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::bank::finger::texts {

const char* const kCaption = "계좌이체 (지문 인증)";
const char* const kTitle = "계좌이체 3/3 - 지문 확인";
const char* const kLabel = "지문 확인 번호";
const char* const kNote =
    "지문 인식기에 등록한 손가락을 대십시오. 인식기에 나타난 확인 번호 6자리를 입력하고 확인을 누르십시오.";
const char* const kBadCode = "지문 확인 번호는 숫자 6자리입니다. 지문을 다시 읽혀 주십시오.";

}  // namespace zan::bank::finger::texts
