/*
 * Defines the Korean texts the server sends, written directly as CP949 bytes in the literals: the
 * card issuer table, the demo account holder, the sample shop names and the help page.
 */
#include "server/ServerTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
// One Hangul syllable is two bytes in CP949 and three in UTF-8, so with the closing NUL sizeof is
// 3 only under CP949; a UTF-8 build would give 4.
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::server::texts {

// Codes are two digits, as in "cardcode"; the header sends a code missing here to kOtherIssuer.
const IssuerName kIssuers[] = {
    {"01", "외환카드"}, {"06", "국민카드"}, {"11", "BC카드"},   {"12", "삼성카드"},
    {"13", "LG카드"},   {"14", "신한카드"}, {"15", "현대카드"}, {"16", "롯데카드"},
};
// Counted from the array's size, so adding a row needs no other change; there are 8 rows here.
const size_t kIssuerCount = sizeof(kIssuers) / sizeof(kIssuers[0]);
const char* const kOtherIssuer = "기타카드";

const char* const kAccountHolder = "홍길동";

const char* const kShopEverything = "잔벨 데모 상점";
const char* const kShopBooks = "잔벨 책방";
const char* const kShopPoints = "잔벨 포인트몰";
const char* const kShopCyberMoney = "잔벨 충전소";

// Adjacent literals join into one NUL-terminated document, and each line ends in "\n".
const char* const kHelpPage =
    "<!DOCTYPE html>\n"
    "<html lang=\"ko\">\n"
    "<head><meta charset=\"utf-8\"><title>잔벨 플러그인 도움말</title></head>\n"
    "<body>\n"
    "<h1>잔벨 플러그인 도움말</h1>\n"
    "<p>결제창 왼쪽에서 지불수단을 고른 뒤, 가운데 화면의 안내에 따라 입력하고 "
    "[다음] 또는 [확인]을 누르십시오. [취소]를 누르면 결제가 취소됩니다.</p>\n"
    "<h2>지불수단</h2>\n"
    "<ul>\n"
    "<li>신용카드, ISP: 카드 번호와 유효기간, 할부 개월을 입력합니다. "
    "ISP는 ISP 비밀번호로 인증합니다.</li>\n"
    "<li>은행계좌이체: 은행과 계좌번호, 계좌 비밀번호를 입력하고 세 단계를 거칩니다.</li>\n"
    "<li>핸드폰: 전화번호와 통신사를 고르면 ARS 전화가 걸려 옵니다. "
    "전화로 들은 승인번호를 입력하십시오.</li>\n"
    "<li>OK캐쉬백: 포인트로 지불하고, 모자라는 금액은 신용카드로 낼 수 있습니다.</li>\n"
    "<li>네티머니, 증권계좌, 몬덱스, 네모: 화면의 안내를 따르십시오.</li>\n"
    "</ul>\n"
    "<h2>모듈 내려받기</h2>\n"
    "<p>처음 고르는 지불수단은 필요한 모듈을 결제 서버에서 내려받습니다. "
    "진행 창이 닫힐 때까지 기다려 주십시오.</p>\n"
    "<p>이 서버는 시험용 데모 결제 서버입니다. 실제 대금은 청구되지 않습니다.</p>\n"
    "</body>\n"
    "</html>\n";

}  // namespace zan::server::texts
