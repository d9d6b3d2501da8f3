#pragma once
// Ids of the payment window (template 129), its images and its timers.

namespace zan::main::ids {

inline constexpr int kPaymentDialog = 129;

inline constexpr int kTitle = 1039;
inline constexpr int kHelpLink = 1037;
inline constexpr int kHostArea = 1007;
inline constexpr int kBanner = 1024;
inline constexpr int kOk = 1000;
inline constexpr int kNext = 1013;
inline constexpr int kBack = 1015;
inline constexpr int kCancel = 1014;
inline constexpr int kAccumulate = 1038;
// The nine method buttons, top to bottom.
inline constexpr int kFirstMethodButton = 1027;
inline constexpr int kLastMethodButton = 1035;
inline constexpr int kNemoButton = 1035;

inline constexpr int kBackgroundImage = 226;
inline constexpr int kHelpImage = 306;
inline constexpr int kHandCursor = 135;

inline constexpr unsigned kStartTimer = 1000;   // the first method, 60 ms after opening
inline constexpr unsigned kStartDelayMs = 60;
inline constexpr unsigned kModuleTimer = 1001;  // only a module starts it; stopped at its first tick

}  // namespace zan::main::ids
