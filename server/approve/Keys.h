#pragma once
// The payment server's side of the cipher: its private keys, the merchant
// keys of the special mode, and the ciphers the client's messages use, all
// from an OpenSSL library context of its own with the default and legacy
// providers loaded explicitly (RC4 and SEED live in the legacy one).

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/approve/Approve.h"

namespace zan::server::approve {

struct LibContextFree {
    void operator()(OSSL_LIB_CTX* c) const { OSSL_LIB_CTX_free(c); }
};
struct ProviderUnload {
    void operator()(OSSL_PROVIDER* p) const { OSSL_PROVIDER_unload(p); }
};
struct CipherFree {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using LibContext = std::unique_ptr<OSSL_LIB_CTX, LibContextFree>;
using Provider = std::unique_ptr<OSSL_PROVIDER, ProviderUnload>;
using Cipher = std::unique_ptr<EVP_CIPHER, CipherFree>;
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The 16-byte vector every message cipher starts from.
inline constexpr std::string_view kInitVector = "GLASSFERN KITE..";
inline constexpr size_t kSessionKeyBytes = 16;

class CipherSuite {
public:
    // Null with `error` set when a provider or cipher is missing.
    static std::unique_ptr<CipherSuite> Create(std::string& error);

    OSSL_LIB_CTX* context() const { return m_context.get(); }
    std::string Rc4(std::string_view key, std::string_view data) const;
    // Nothing when the padding does not check out (or the length is no whole number of blocks).
    std::optional<std::string> SeedCbcDecrypt(std::string_view key, std::string_view data) const;
    std::string Sha256(std::string_view data) const;

private:
    CipherSuite() = default;
    LibContext m_context;
    Provider m_default, m_legacy;
    Cipher m_rc4, m_seedCbc;
};

class PrivateKey {
public:
    // An unencrypted PEM private key of RSA; null with `error` set otherwise.
    static std::unique_ptr<PrivateKey> Load(const std::filesystem::path& path, OSSL_LIB_CTX* context,
                                            std::string& error);
    // PKCS #1 v1.5: the block must be one modulus long and its padding sound.
    std::optional<std::string> Decrypt(std::string_view block) const;
    size_t BlockBytes() const;

private:
    PrivateKey(Pkey key, OSSL_LIB_CTX* context) : m_key(std::move(key)), m_context(context) {}
    Pkey m_key;
    OSSL_LIB_CTX* m_context;
};

// A merchant id that may name a file: letters, digits, "_" and "-", 1 to 64.
bool IsSafeMerchantId(std::string_view mid);

}  // namespace zan::server::approve

namespace zan::server {

struct ServerKeys::Impl {
    std::unique_ptr<approve::CipherSuite> ciphers;
    std::unique_ptr<approve::PrivateKey> plugin;   // every method but the direct transfer
    std::unique_ptr<approve::PrivateKey> bank39;   // the direct account transfer
    std::filesystem::path keysDir;

    // The 16 bytes of DIR/keys/<mid>.merchant; nothing for an unsafe id or a
    // missing or malformed file.
    std::optional<std::string> MerchantKey(std::string_view mid) const;
};

}  // namespace zan::server
