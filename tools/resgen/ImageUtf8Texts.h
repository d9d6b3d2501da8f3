#pragma once
// The Korean words drawn into the embedded images. The tool is compiled as
// UTF-8 (it includes Qt), so these are UTF-8 and reach Qt through fromUtf8.

static_assert(sizeof("가") == 4, "this file must be compiled as UTF-8");

namespace zan::resgen::texts {

inline constexpr char kSecurePayment[] = "안전한 온라인 결제";
inline constexpr char kEncrypted[] = "128비트 암호화 통신";
inline constexpr char kHelp[] = "도움말";

}  // namespace zan::resgen::texts
