/*
 * Builds the server's key material on one OpenSSL library context. CipherSuite loads the default
 * and legacy providers into a context of its own and fetches RC4, SEED-CBC and SHA-256 from it.
 * PrivateKey reads RSA keys from PEM files into that same context, and ServerKeys::Load ties both
 * together under DIR/keys. Failures become an empty result, or a null with an error text. The keys
 * only borrow the context, so the cipher suite must outlive them.
 */
#include "server/approve/Keys.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <system_error>

namespace zan::server::approve {

namespace {

// Deleters so that unique_ptr frees each OpenSSL object with its own free function on every return
// path.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct MdFree {
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Reports the oldest queued OpenSSL error and empties the queue, so a later failure starts from a
// clean queue; with nothing queued it gives a fixed text.
std::string OpenSslError()
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// Reads a small file whole; nothing when it is missing or over `maxBytes`.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, size_t maxBytes)
{
    // The size is checked before the file is opened, so an oversized file is never read; a
    // directory or a missing path fails either the size query or the regular-file test.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes || !std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

// Decrypts with `cipher` under `key` and the vector; nothing when the final step fails.
std::optional<std::string> Decrypt(const EVP_CIPHER* cipher, std::string_view key, std::string_view data)
{
    // The bound keeps the input length plus the padding room within the int length argument of the
    // update call.
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || data.size() > static_cast<size_t>(INT32_MAX) - 64)
        return std::nullopt;
    // The cipher is set first, then a key length taken from the key given, then the key and the
    // vector. RC4 takes keys of any length, while SEED refuses any length but its own here.
    if (EVP_DecryptInit_ex2(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) != 1 ||
        EVP_DecryptInit_ex2(ctx.get(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                            reinterpret_cast<const unsigned char*>(kInitVector.data()), nullptr) != 1)
        return std::nullopt;
    // Room for the input plus one block and some slack; decryption gives at most as many bytes as
    // it is given.
    std::string out(data.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) + 16, '\0');
    int written = 0;
    int finalBytes = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), dst + written, &finalBytes) != 1) {
        // A bad CBC padding shows up as a failed final step; the queue is cleared so it leaves no
        // trace in later error texts.
        ERR_clear_error();
        return std::nullopt;
    }
    // Trimmed to the bytes actually produced: 32 bytes of SEED-CBC whose last block is all padding
    // come out as 16.
    out.resize(static_cast<size_t>(written + finalBytes));
    return out;
}

}  // namespace

std::unique_ptr<CipherSuite> CipherSuite::Create(std::string& error)
{
    std::unique_ptr<CipherSuite> suite(new CipherSuite());
    suite->m_context.reset(OSSL_LIB_CTX_new());
    if (!suite->m_context) {
        error = "cannot make an OpenSSL library context";
        return nullptr;
    }
    // Both providers go into the suite's own context, so the process-wide default context is left
    // as it is.
    suite->m_default.reset(OSSL_PROVIDER_load(suite->m_context.get(), "default"));
    suite->m_legacy.reset(OSSL_PROVIDER_load(suite->m_context.get(), "legacy"));
    if (!suite->m_default || !suite->m_legacy) {
        error = "cannot load OpenSSL's default and legacy providers (RC4 and SEED need the legacy one): " +
                OpenSslError();
        return nullptr;
    }
    suite->m_rc4.reset(EVP_CIPHER_fetch(suite->m_context.get(), "RC4", nullptr));
    suite->m_seedCbc.reset(EVP_CIPHER_fetch(suite->m_context.get(), "SEED-CBC", nullptr));
    if (!suite->m_rc4 || !suite->m_seedCbc) {
        error = "OpenSSL has no RC4 or no SEED-CBC: " + OpenSslError();
        return nullptr;
    }
    return suite;
}

// When the cipher cannot be set up this gives an empty text, which the payment-data check in
// OpenItem then refuses.
std::string CipherSuite::Rc4(std::string_view key, std::string_view data) const
{
    // RC4 has no final check: it always gives as many bytes as it was given.
    return Decrypt(m_rc4.get(), key, data).value_or(std::string());
}

std::optional<std::string> CipherSuite::SeedCbcDecrypt(std::string_view key, std::string_view data) const
{
    // CBC works on whole 16-byte blocks: 48 bytes go on to decryption, and 50 are refused without
    // calling OpenSSL.
    if (data.empty() || data.size() % 16 != 0)
        return std::nullopt;
    return Decrypt(m_seedCbc.get(), key, data);
}

std::string CipherSuite::Sha256(std::string_view data) const
{
    // The digest is fetched from the suite's context on each call; a failure gives an empty
    // string.
    std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(m_context.get(), "SHA256", nullptr));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!md || !ctx || EVP_DigestInit_ex2(ctx.get(), md.get(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        return {};
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::unique_ptr<PrivateKey> PrivateKey::Load(const std::filesystem::path& path, OSSL_LIB_CTX* context,
                                             std::string& error)
{
    auto pem = ReadSmallFile(path, 64 * 1024);
    if (!pem) {
        error = path.string() + ": missing or unreadable";
        return nullptr;
    }
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size())));
    // The key is parsed in the given context so its decryptions use that context's providers; a
    // key of any other type is refused below.
    Pkey key(bio ? PEM_read_bio_PrivateKey_ex(bio.get(), nullptr, nullptr, nullptr, context, nullptr) : nullptr);
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
        error = path.string() + ": not an unencrypted RSA private key (" + OpenSslError() + ")";
        return nullptr;
    }
    return std::unique_ptr<PrivateKey>(new PrivateKey(std::move(key), context));
}

size_t PrivateKey::BlockBytes() const
{
    // The modulus length in bytes, such as 256 for a 2048-bit key; every sealed block must be
    // exactly this long.
    return static_cast<size_t>(EVP_PKEY_get_size(m_key.get()));
}

std::optional<std::string> PrivateKey::Decrypt(std::string_view block) const
{
    if (block.size() != BlockBytes())
        return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(m_context, m_key.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Where OpenSSL would answer bad padding with a made-up key instead of an
    // error, ask for the error: a server that cannot tell is worse off here,
    // since it has no other check of the key. Older versions know no such
    // setting and always report the error.
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
    // Discards whatever the setting above may have queued, so that only the decryption's own
    // outcome counts.
    ERR_clear_error();
    // A PKCS #1 v1.5 plaintext is shorter than its block, so a buffer of the block's size is
    // enough, and size comes back as the real length.
    std::string out(block.size(), '\0');
    size_t size = out.size();
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size,
                         reinterpret_cast<const unsigned char*>(block.data()), block.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

bool IsSafeMerchantId(std::string_view mid)
{
    // Only the listed characters pass, so an id holds no path separator and cannot name a file
    // outside the keys directory.
    if (mid.empty() || mid.size() > 64 || mid == "." || mid == "..")
        return false;
    for (char c : mid) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace zan::server::approve

namespace zan::server {

std::optional<std::string> ServerKeys::Impl::MerchantKey(std::string_view mid) const
{
    if (!approve::IsSafeMerchantId(mid))
        return std::nullopt;
    // The read limit equals the key length, so a longer file is refused unread and a shorter one
    // fails the exact-size check.
    auto key = approve::ReadSmallFile(keysDir / (std::string(mid) + ".merchant"), approve::kSessionKeyBytes);
    if (!key || key->size() != approve::kSessionKeyBytes)
        return std::nullopt;
    return key;
}

ServerKeys::ServerKeys(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
}

ServerKeys::~ServerKeys() = default;

std::unique_ptr<ServerKeys> ServerKeys::Load(const std::filesystem::path& dir, std::string& error)
{
    // The suite is made first because both keys are loaded into its context. Impl declares the
    // suite before the keys, so the keys are destroyed first, while the context they borrow is
    // still alive.
    auto impl = std::make_unique<Impl>();
    impl->keysDir = dir / "keys";
    impl->ciphers = approve::CipherSuite::Create(error);
    if (!impl->ciphers)
        return nullptr;
    // Both keys are required; a missing one stops the load with the error text that
    // PrivateKey::Load set.
    impl->plugin = approve::PrivateKey::Load(impl->keysDir / "plugin.key", impl->ciphers->context(), error);
    if (!impl->plugin)
        return nullptr;
    impl->bank39 = approve::PrivateKey::Load(impl->keysDir / "bank39.key", impl->ciphers->context(), error);
    if (!impl->bank39)
        return nullptr;
    return std::unique_ptr<ServerKeys>(new ServerKeys(std::move(impl)));
}

}  // namespace zan::server
