#pragma once
// What the Nemo tests expect on zanpay's output, which is UTF-8.
static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zantest::nemo {

inline constexpr const char* kCaption = "네모";
inline constexpr const char* kBadId = "네모 ID는 01로 시작하는 휴대폰 번호 10~11자리입니다. 다시 입력하십시오.";
inline constexpr const char* kNotAgreed = "결제 내용을 확인하고 '위 내용으로 결제합니다.'를 선택하십시오.";
inline constexpr const char* kAgree = "위 내용으로 결제합니다.";
inline constexpr const char* kSummary = "네모 ID: 010-1234-5678\\n결제 금액: 1,000원";

}  // namespace zantest::nemo
