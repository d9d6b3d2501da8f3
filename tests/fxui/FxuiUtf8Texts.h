#pragma once
// Korean as Qt holds it, for the window-layer tests compiled as UTF-8: what a
// person types into a widget, what a widget shows. The same words in code page
// 949 are in Fixtures.cpp.

static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zantest::utf8 {

inline constexpr char kTypedAlias[] = "내정보1";
inline constexpr char kDiscount[] = "할인";

}  // namespace zantest::utf8
