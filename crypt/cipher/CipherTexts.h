#pragma once
// The buyer-facing messages of the cipher piece, exactly as the buyer reads them.
// Code page 949 at run time: included only by files compiled as code page 949.

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::crypt::cipher::messages {

inline constexpr const char kInvalidCertificate[] =
    "세션키 생성도중 에러가 발생하였습니다.\n\n 유효하지 않은 인증서입니다.";
inline constexpr const char kNoPublicKey[] =
    "세션키 생성도중 에러가 발생하였습니다.\n\n 처음부터 다시 시도 하시기 바랍니다.";
inline constexpr const char kPrivateKeyMissing[] = "개인키 화일을 열 수 없습니다.";
inline constexpr const char kWrongPassPhrase[] = "인증서의 암호가 맞지 않습니다. 다시 시도하시기 바랍니다.";
inline constexpr const char kRsaIsNull[] = "RSA is NULL.";
inline constexpr const char kCertificateFileMissing[] = "인증서 파일을 찾을 수 없습니다.";

}  // namespace zan::crypt::cipher::messages
