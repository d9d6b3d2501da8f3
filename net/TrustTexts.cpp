#include "net/TrustTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::net {

const char kNotTrustedText[] =
    "신뢰하는 결제 서버로 등록되지 않은 주소여서 파일을 받지 않았습니다.\n\n%s\n\n"
    "결제 프로그램과 인증서는 신뢰 목록에 등록된 결제 서버에서만 받습니다.";

const char kPlainHttpText[] =
    "암호화되지 않은 http 주소여서 파일을 받지 않았습니다.\n\n%s\n\n"
    "결제 프로그램과 인증서는 https 주소에서만 받습니다(http는 이 컴퓨터 안의 주소만 허용).";

}  // namespace zan::net
