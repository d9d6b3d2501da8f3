#pragma once
// The toolkit's handles with owners, and its Base64 as texts.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fx/CString.h"
#include "toolkit/ZANcrypto.h"

namespace zan::crypt::cipher {

struct CertificateDeleter {
    void operator()(zc_certificate* c) const { zc_free_certificate(c); }
};
struct RsaDeleter {
    void operator()(zc_rsa* k) const { zc_free_rsa(k); }
};
struct CipherCtxDeleter {
    void operator()(zc_cipher_ctx* c) const { zc_cipher_ctx_free(c); }
};
using Certificate = std::unique_ptr<zc_certificate, CertificateDeleter>;
using RsaKey = std::unique_ptr<zc_rsa, RsaDeleter>;
using CipherCtx = std::unique_ptr<zc_cipher_ctx, CipherCtxDeleter>;

// Base64 lines of `bytes`.
CString Base64Encode(std::string_view bytes);
// The bytes of a Base64 text, or nothing when the toolkit's decoder reports
// bad input (see toolkit/ZANcrypto.h for the one rule every caller follows).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace zan::crypt::cipher
