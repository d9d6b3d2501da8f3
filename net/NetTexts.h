#pragma once
// What ZANnet says to the person, exactly as the person reads it. Code page
// 949 at run time: included only by files compiled as code page 949.

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::net::texts {

// The progress window's caption while a module downloads.
inline constexpr char kCardModuleCaption[] = "신용카드 모듈 다운로드 중...";
inline constexpr char kOcbModuleCaption[] = "OK Cashbag 모듈 다운로드 중...";
inline constexpr char kAccountModuleCaption[] = "계좌이체 모듈 다운로드 중...";
inline constexpr char kNetimoneyModuleCaption[] = "네티머니 모듈 다운로드 중...";
inline constexpr char kSecuritiesModuleCaption[] = "증권계좌 모듈 다운로드 중...";
inline constexpr char kCipherModuleCaption[] = "보안처리 모듈 다운로드 중...";
inline constexpr char kIspModuleCaption[] = "ISP 모듈 다운로드 중...";
inline constexpr char kMondexModuleCaption[] = "전자화폐 모듈 다운로드 중...";
inline constexpr char kHelpModuleCaption[] = "도움말 모듈 다운로드 중...";
inline constexpr char kPhoneModuleCaption[] = "핸드폰 모듈 다운로드 중...";
inline constexpr char kNemoModuleCaption[] = "네모 모듈 다운로드 중...";
inline constexpr char kWalletModuleCaption[] = "잔벨 전자 지갑 모듈 다운로드 중...";
// The progress window's own caption and its count of bytes.
inline constexpr char kDownloading[] = "다운로드 중 ...";
inline constexpr char kBytesDownloaded[] = "%lld / %lld (%d %%) BYTE 다운로드";
// Follows the name of the CGI or JSP page being asked.
inline constexpr char kTalkingWith[] = " 와 통신중...";

// Captions of the boxes that report a failed CGI exchange.
inline constexpr char kStatusErrorCaption[] = "Status 에러";
inline constexpr char kNetworkErrorCaption[] = "통신 에러";

inline constexpr char kDownloadFailed[] =
    "필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[%d]\n\n다시 시도하기 바랍니다.";

}  // namespace zan::net::texts
