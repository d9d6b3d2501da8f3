/*
 * Refuses untrusted downloads with a message naming the address, which AddressForMessage first
 * makes printable and bounded.
 */
#include "net/TrustGate.h"

#include "fx/MessageBox.h"
#include "fx/TrustList.h"
#include "net/TrustTexts.h"

namespace zan::net {

CString AddressForMessage(const CString& url, int limit)
{
    static const char kHex[] = "0123456789ABCDEF";
    CString shown;
    for (int i = 0; i < url.GetLength(); ++i) {
        // The limit counts output characters, so an encoded byte such as a space ("%20") uses
        // three, and the text may pass `limit` by two before "..." is added.
        if (shown.GetLength() >= limit) {
            shown += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte <= 0x20 || byte >= 0x7f) {
            shown += '%';
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

bool AllowDownload(const CString& url)
{
    const fx::TrustVerdict verdict = fx::CheckTrust(url);
    if (verdict == fx::TrustVerdict::Trusted)
        return true;
    CString text;
    // Any verdict other than Trusted or PlainHttp gets the not-trusted text.
    text.Format(verdict == fx::TrustVerdict::PlainHttp ? kPlainHttpText : kNotTrustedText,
                AddressForMessage(url).c_str());
    fx::AfxMessageBox(text, fx::MB_OK);
    return false;
}

}  // namespace zan::net
