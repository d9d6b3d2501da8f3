#pragma once
// What the wallet says to the person, exactly as the person reads it. Code page
// 949 at run time: included only by files compiled as code page 949.

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::crypt::wallet::texts {

// The wallet's work (WalletWorker).
inline constexpr char kWrongPassword[] = "Wallet Password가 틀립니다.다시 입력하시기 바랍니다.";
inline constexpr char kRenewPrompt[] = "님의 새로 사용하실    Wallet Password를 입력하시기 바랍니다.";
inline constexpr char kAliasTaken[] =
    "고객께서 입력하신 대표이름(Alias)으로 저장되어 있는 정보가 있습니다.\n\n겹쳐 쓰시겠습니까?";
inline constexpr char kSaved[] =
    "고객정보 저장이 완료되었습니다.\n\n입력하신 대표이름(Alias) \"%s\"로 \"내정보가져오기\"에서 사용하실 수 있습니다.";
inline constexpr char kNothingSaved[] = "저장되어있는 고객의 정보가 없습니다.\n\n먼저 내정보 저장하기를 하시기 바랍니다.";
inline constexpr char kTooLong[] =
    "고객정보를 저장할 수 없습니다.\n\n%s 항목이 너무 깁니다. 줄여서 다시 시도하시기 바랍니다.";
inline constexpr char kNotWritten[] =
    "고객정보를 저장하지 못했습니다.\n\n디스크 공간과 쓰기 권한을 확인하시기 바랍니다.";

// How the buyer fields are named to the person, in field order.
inline constexpr const char* kFieldLabels[] = {
    "구매자 이름", "구매자 전화번호", "구매자 이메일", "수취인 이름", "수취인 전화번호", "수취인 우편번호", "수취인 주소",
};

// Why a password is refused (PasswordDialogs).
inline constexpr char kPasswordLength[] = "Wallet Password를 정확히 입력하시기 바랍니다.\n\nPassword는 4 ~ 20자리입니다.";
inline constexpr char kPasswordRule[] =
    "Wallet Password를 정확히 입력하시기 바랍니다.\n\n(Wallet Password는 영숫자 조합해서 4~20 자리 입니다.)";
inline constexpr char kPasswordNotAKeyText[] =
    "Wallet Password를 정확히 입력하시기 바랍니다.\n\n(Wallet Password에는 영문자, 숫자, \"+\", \"/\"만 사용하실 수 있습니다.)";
inline constexpr char kOldPasswordWrong[] = "기존에 사용하시던 Wallet Password를 입력하시기바랍니다.";

// Why an alias cannot be used (AliasRule).
inline constexpr char kAliasEmpty[] = "\"대표이름(Alias)\"을 입력하시기 바랍니다.";
inline constexpr char kAliasTooLong[] =
    "대표이름(Alias)이 너무 깁니다.\n\n259바이트(한글 129자) 이내로 입력하시기 바랍니다.";
inline constexpr char kAliasNotStorable[] =
    "대표이름(Alias)에는 [ ] 기호, ^^, 줄바꿈을 쓸 수 없고\n앞뒤에 공백이나 감싸는 따옴표를 둘 수 없습니다.\n\n"
    "다른 이름을 입력하시기 바랍니다.";

}  // namespace zan::crypt::wallet::texts
