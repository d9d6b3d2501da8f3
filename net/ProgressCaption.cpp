/*
 * Picks the progress window's caption from a URL. The last path segment is tested first for a
 * server program ending, then against the module rows in table order, with the wallet caption as
 * the fallback.
 */
#include "net/ProgressCaption.h"

#include <initializer_list>

#include "net/NetTexts.h"

namespace zan::net {

namespace {

struct CaptionRow {
    std::initializer_list<const char*> names;
    const char* caption;
};

// Rows are tried in order and names match as substrings, so "ZANcd.dll.gz" finds the card row
// through "ZANcd.dll".
const CaptionRow kCaptions[] = {
    {{"ZANcd.dll"}, texts::kCardModuleCaption},
    {{"ZANocb41.dll"}, texts::kOcbModuleCaption},
    {{"ZANbank.dll", "ZANbank41.dll", "ZANfp.dll", "wcplugin41.dll"}, texts::kAccountModuleCaption},
    {{"ZANneti.dll"}, texts::kNetimoneyModuleCaption},
    {{"ZANsp.dll"}, texts::kSecuritiesModuleCaption},
    {{"ZANcrypt32.dll", "ZANcrypto10.dll"}, texts::kCipherModuleCaption},
    {{"KVPvcd.dll"}, texts::kIspModuleCaption},
    {{"ZANmdx41.dll"}, texts::kMondexModuleCaption},
    {{"ZANhelp.dll"}, texts::kHelpModuleCaption},
    {{"ZANhp.dll"}, texts::kPhoneModuleCaption},
    {{"ZANnemo.dll"}, texts::kNemoModuleCaption},
};

}  // namespace

ProgressCaption CaptionForUrl(const char* url)
{
    CString whole(url);
    // With no slash ReverseFind gives -1, so the whole URL becomes the segment.
    CString segment = whole.Mid(whole.ReverseFind('/') + 1);
    CString ending = segment.Right(3);
    ending.MakeLower();
    if (ending == "cgi" || ending == "jsp")
        return {segment + texts::kTalkingWith, false};
    for (const CaptionRow& row : kCaptions)
        for (const char* name : row.names)
            if (segment.Find(name) >= 0)
                return {row.caption, true};
    return {texts::kWalletModuleCaption, true};
}

}  // namespace zan::net
