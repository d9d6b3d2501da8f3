#pragma once
// The receipt's fixed Korean texts: currency words, card issuers, the titles a
// layout gives its rows, and the sample payments the gallery draws. Code page
// 949 at run time: included only by files compiled as code page 949 (the
// receipt's dialog, which includes Qt, gets its texts through ReceiptTexts.h).

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::crypt::receipt::texts {

inline constexpr char kWon[] = "원";
inline constexpr char kDollar[] = "달러";

struct Issuer {
    const char* code;
    const char* name;
};
inline constexpr Issuer kIssuers[] = {
    {"01", "외환계열"},   {"03", "AMEX카드"},   {"04", "Diners카드"}, {"06", "국민계열"},
    {"11", "BC카드"},     {"12", "삼성카드"},   {"13", "LG카드"},     {"14", "신한카드"},
    {"21", "해외비자"},   {"22", "해외마스터"}, {"23", "해외JCB"},    {"24", "해외AMEX"},
    {"25", "해외Diners"}, {"99", "기타카드"},
};

// Row titles that replace the card rows' own in some layouts.
inline constexpr char kIspCardTitle[] = "ISP 등록카드:";
inline constexpr char kBankTitle[] = "은행 종류 :";
inline constexpr char kAccountNumberTitle[] = "계좌 번호:";
inline constexpr char kNetimoneyNumberTitle[] = "네티머니 번호:";
inline constexpr char kCardNumberTitle[] = "카드 번호:";
inline constexpr char kSecuritiesNumberTitle[] = "증권계좌 번호:";
inline constexpr char kPhoneNumberTitle[] = "핸드폰 번호:";
inline constexpr char kApprovalTitle[] = "승인번호:";

// The sample payments.
inline constexpr char kSampleGoods[] = "유기농 사과 한 상자";
inline constexpr char kSampleIspCard[] = "나의 BC카드";
inline constexpr char kSampleBankList[] = "국민은행,04:신한은행,88:우리은행,20";

}  // namespace zan::crypt::receipt::texts
