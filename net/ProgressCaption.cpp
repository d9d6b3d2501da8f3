#include "net/ProgressCaption.h"

#include <initializer_list>

namespace zannet {

namespace {

struct CaptionRow {
    std::initializer_list<const char*> names;
    const char* caption;
};

const CaptionRow kCaptions[] = {
    {{"ZANcd.dll"}, "신용카드 모듈 다운로드 중..."},
    {{"ZANocb41.dll"}, "OK Cashbag 모듈 다운로드 중..."},
    {{"ZANbank.dll", "ZANbank41.dll", "ZANfp.dll", "wcplugin41.dll"}, "계좌이체 모듈 다운로드 중..."},
    {{"ZANneti.dll"}, "네티머니 모듈 다운로드 중..."},
    {{"ZANsp.dll"}, "증권계좌 모듈 다운로드 중..."},
    {{"ZANcrypt32.dll", "ZANcrypto10.dll"}, "보안처리 모듈 다운로드 중..."},
    {{"KVPvcd.dll"}, "ISP 모듈 다운로드 중..."},
    {{"ZANmdx41.dll"}, "전자화폐 모듈 다운로드 중..."},
    {{"ZANhelp.dll"}, "도움말 모듈 다운로드 중..."},
    {{"ZANhp.dll"}, "핸드폰 모듈 다운로드 중..."},
    {{"ZANnemo.dll"}, "네모 모듈 다운로드 중..."},
};

constexpr const char* kWalletCaption = "잔벨 전자 지갑 모듈 다운로드 중...";

}  // namespace

ProgressCaption CaptionForUrl(const char* url)
{
    CString whole(url);
    CString segment = whole.Mid(whole.ReverseFind('/') + 1);
    CString ending = segment.Right(3);
    ending.MakeLower();
    if (ending == "cgi" || ending == "jsp")
        return {segment + " 와 통신중...", false};
    for (const CaptionRow& row : kCaptions)
        for (const char* name : row.names)
            if (segment.Find(name) >= 0)
                return {row.caption, true};
    return {kWalletCaption, true};
}

}  // namespace zannet
