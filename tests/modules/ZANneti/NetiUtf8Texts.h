#pragma once
// What the Netimoney tests expect on zanpay's output, which is UTF-8.
static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zantest::neti {

inline constexpr const char* kCaption = "네티머니";
inline constexpr const char* kBadCardNumber = "네티머니 카드 번호는 숫자 16자리입니다. 다시 입력하십시오.";
inline constexpr const char* kBadPassword = "네티머니 비밀번호는 숫자 4~8자리입니다.";
inline constexpr const char* kBadPoints = "사용할 포인트는 0부터 결제 금액까지의 숫자로 입력하십시오.";

}  // namespace zantest::neti
