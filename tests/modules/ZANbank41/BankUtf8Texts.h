#pragma once
// What the account transfer tests expect on zanpay's output, which is UTF-8.
static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zantest::bank {

inline constexpr const char* kCaption41 = "계좌이체";
inline constexpr const char* kCaptionFinger = "계좌이체 (지문 인증)";
inline constexpr const char* kWrongPassword = "계좌 비밀번호가 맞지 않습니다. 다시 입력하십시오.";
inline constexpr const char* kServiceDown =
    "은행 서비스에 연결할 수 없습니다. 잠시 후 다시 시도하시거나 취소를 누르십시오.";
inline constexpr const char* kStatusCaption = "Status 에러";
inline constexpr const char* kHolderLine = "예금주: 홍길동";
inline constexpr const char* kBadTransferPassword = "이체 비밀번호는 숫자 4~8자리입니다.";
inline constexpr const char* kBadFingerCode = "지문 확인 번호는 숫자 6자리입니다. 지문을 다시 읽혀 주십시오.";

}  // namespace zantest::bank
