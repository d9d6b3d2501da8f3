#include "main/window/WindowTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::main::texts {

const char* const kDefaultTitle = "잔벨 플러그인 128";
const char* const kChooseMethod = "좌측에 있는 지불수단을 선택하시기 바랍니다.";
const char* const kAwaitingArsCall = "ARS 전화를 기다립니다.";

const char* const kSampleGoods = "도서: 알기 쉬운 전자상거래";
const char* const kSampleBankList = "국민은행,04:신한은행,88:우리은행,20:하나은행,81:농협,11";

}  // namespace zan::main::texts
