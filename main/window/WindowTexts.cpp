#include "main/window/WindowTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::main::texts {

const char* const kDefaultTitle = "잔벨 플러그인 128";
const char* const kChooseMethod = "좌측에 있는 지불수단을 선택하시기 바랍니다.";
const char* const kAwaitingArsCall = "ARS 전화를 기다립니다.";

}  // namespace zan::main::texts
