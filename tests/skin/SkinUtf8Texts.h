#pragma once
// The skin tests are compiled as UTF-8 (they include Qt's widget headers); the
// Korean they hand to the controls is written here as UTF-8 and converted to
// code page 949 where the controls expect it, as the window layer's callers do.

static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zantest::texts {

inline constexpr char kGulim[] = "굴림";  // the templates' font face
inline constexpr char kCardTooltip[] = "신용카드 지불";

}  // namespace zantest::texts
