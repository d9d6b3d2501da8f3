#pragma once
// What the securities-account tests expect on zanpay's output, which is UTF-8.
static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zantest::securities {

inline constexpr const char* kCaption = "증권계좌";
inline constexpr const char* kBadAccount = "증권계좌 번호는 숫자 10~14자리입니다. 다시 입력하십시오.";
inline constexpr const char* kBadPassword = "증권계좌 비밀번호는 숫자 4자리입니다.";

}  // namespace zantest::securities
