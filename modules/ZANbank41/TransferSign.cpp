/*
 * Signs a confirmed transfer. TransferSignature lays the fields out with TransferStatement, keys
 * HMAC-SHA-256 with the buyer's secret and returns the digest as lower-case hex.
 */
#include "TransferSign.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zan::bank {

std::string TransferStatement(const TransferDetails& d)
{
    // The order of these appends is part of the signed text, so reordering them changes every
    // signature.
    std::string s;
    s.append("mid=").append(d.mid);
    s.append("&price=").append(d.price);
    s.append("&bankcode=").append(d.bankCode);
    s.append("&account=").append(d.account);
    s.append("&pcid=").append(d.pcId);
    return s;
}

std::string TransferSignature(const TransferDetails& details, std::string_view key)
{
    const std::string statement = TransferStatement(details);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed HMAC yields an empty string, which is never a real 64-character signature.
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(statement.data()),
              statement.size(), digest, &length))
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble comes first: a byte 0xA7 becomes "a7", so 32 digest bytes give 64
        // characters.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

}  // namespace zan::bank
