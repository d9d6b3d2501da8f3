/*
 * Implements the oracle with OpenSSL EVP calls: RSA keys and self-signed certificates, PKCS #1
 * v1.5 sealing and opening, RC4 and SEED-CBC through one shared cipher routine, Base64 in
 * 64-character lines, and a field lookup for the payment envelope. OpenSSL failures that a test
 * never expects go through need and throw. Failures a test does expect, such as bad padding or bad
 * Base64, come back as an empty optional. The cipher routine loads the providers once, on its
 * first use, and they stay loaded until exit.
 */
#include "Oracle.h"

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>
#include <vector>

namespace zantest {

namespace {

// Throwing makes gtest report the failing OpenSSL step by name as an exception in the test.
void need(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// SEED and RC4 live in the legacy provider; held for the test program's life.
struct Providers {
    // Loading any provider explicitly stops OpenSSL from loading the default one implicitly, so it
    // is loaded here too; without it only the legacy algorithms would be available.
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    ~Providers()
    {
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        if (standard)
            OSSL_PROVIDER_unload(standard);
    }
};

void loadLegacy()
{
    // A function-local static: loaded on the first call and unloaded at exit, legacy first; if
    // either load failed, every call throws.
    static Providers providers;
    need(providers.standard && providers.legacy, "legacy provider");
}

std::string bioText(BIO* bio)
{
    BUF_MEM* mem = nullptr;
    // The memory BIO's bytes are not NUL-terminated, so the length comes from its BUF_MEM.
    BIO_get_mem_ptr(bio, &mem);
    return std::string(mem->data, mem->length);
}

std::string selfSigned(EVP_PKEY* key)
{
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // Serial 1, valid from now for 365 days, subject holding only a CN, and issuer equal to
    // subject, so the key signs its own certificate with SHA-256.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("payment test"), -1,
                               -1, 0);
    X509_set_issuer_name(cert.get(), name);
    need(X509_sign(cert.get(), key, EVP_sha256()) > 0, "sign certificate");
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert.get());
    return bioText(bio.get());
}

std::string cipher(const char* name, bool encrypt, std::string_view key, std::string_view iv, std::string_view in,
                   bool* ok)
{
    loadLegacy();
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> c(EVP_CIPHER_fetch(nullptr, name, nullptr),
                                                              EVP_CIPHER_free);
    need(c != nullptr, name);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // An empty IV is passed as null, which is how RC4, having no IV, is set up.
    need(EVP_CipherInit_ex2(ctx.get(), c.get(), reinterpret_cast<const unsigned char*>(key.data()),
                            iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0,
                            nullptr) == 1,
         "cipher init");
    // The 64 spare bytes hold the padding block that Final adds on SEED encryption; SEED's block
    // is 16 bytes.
    std::vector<unsigned char> out(in.size() + 64);
    int n = 0, m = 0;
    // Update is skipped for empty input, so encrypting nothing with SEED yields just one 16-byte
    // padding block from Final.
    if (!in.empty())
        need(EVP_CipherUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const unsigned char*>(in.data()),
                              static_cast<int>(in.size())) == 1,
             "cipher update");
    *ok = EVP_CipherFinal_ex(ctx.get(), out.data() + n, &m) == 1;
    // ok carries Final's result: on SEED decryption a wrong key or damaged text shows up as bad
    // padding there. The bytes from Update are still returned.
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n + m));
}

}  // namespace

// A 1024-bit key gives 128-byte sealed blocks and, with PKCS #1 v1.5, holds at most 117 bytes of
// plain text.
TestKey::TestKey(int bits) : m_key(EVP_RSA_gen(static_cast<unsigned>(bits))) { need(m_key != nullptr, "RSA key"); }

TestKey::~TestKey() { EVP_PKEY_free(m_key); }

std::string TestKey::CertificatePem() const { return selfSigned(m_key); }

std::string TestKey::PrivateKeyPem(const std::string& passPhrase) const
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // The key is PEM-encrypted with AES-128-CBC under the pass phrase.
    need(PEM_write_bio_PrivateKey(bio.get(), m_key, EVP_aes_128_cbc(),
                                  reinterpret_cast<const unsigned char*>(passPhrase.data()),
                                  static_cast<int>(passPhrase.size()), nullptr, nullptr) == 1,
         "write key");
    return bioText(bio.get());
}

std::string TestKey::PublicEncrypt(std::string_view plain) const
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(m_key, nullptr),
                                                                    EVP_PKEY_CTX_free);
    need(EVP_PKEY_encrypt_init(ctx.get()) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0,
         "encrypt init");
    // The buffer starts at the modulus size, 128 bytes for 1024 bits, and EVP_PKEY_encrypt lowers
    // n to the bytes it wrote.
    size_t n = static_cast<size_t>(EVP_PKEY_get_size(m_key));
    std::string out(n, '\0');
    need(EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size()) > 0,
         "encrypt");
    out.resize(n);
    return out;
}

std::optional<std::string> TestKey::PrivateDecrypt(std::string_view sealed) const
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(m_key, nullptr),
                                                                    EVP_PKEY_CTX_free);
    need(EVP_PKEY_decrypt_init(ctx.get()) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0,
         "decrypt init");
    // With implicit rejection off, a wrong key or damaged block fails here instead of yielding a
    // random-looking plain text; the call's result is not checked.
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
    size_t n = static_cast<size_t>(EVP_PKEY_get_size(m_key));
    std::string out(n, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                         reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size()) <= 0)
        return std::nullopt;
    out.resize(n);
    return out;
}

std::string EcCertificatePem()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    need(key != nullptr, "EC key");
    return selfSigned(key.get());
}

std::string Base64(std::string_view bytes)
{
    std::string out;
    // Input goes in 48-byte pieces, which encode to 64 characters each, and every line ends in
    // "\n", the last one too. For example, 50 bytes give a 64-character line and a 4-character
    // line, and empty input gives an empty string.
    for (size_t i = 0; i < bytes.size(); i += 48) {
        std::string_view line = bytes.substr(i, 48);
        // EVP_EncodeBlock also writes a closing NUL, hence the extra byte; n does not count it.
        std::string chunk(4 * ((line.size() + 2) / 3) + 1, '\0');
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()),
                                reinterpret_cast<const unsigned char*>(line.data()), static_cast<int>(line.size()));
        out.append(chunk.data(), static_cast<size_t>(n));
        out += '\n';
    }
    return out;
}

std::optional<std::string> FromBase64(std::string_view text)
{
    std::string joined;
    // Only newlines are removed before decoding.
    for (char c : text)
        if (c != '\n')
            joined += c;
    // Text whose length is not a multiple of four is rejected before it is decoded.
    if (joined.size() % 4 != 0)
        return std::nullopt;
    std::string out(joined.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(joined.data()), static_cast<int>(joined.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts three bytes for every four characters, padding included, so each
    // trailing '=' is taken off: "QQ==" decodes to 3 and leaves 1 byte.
    size_t pad = 0;
    for (size_t i = joined.size(); i > 0 && joined[i - 1] == '='; --i)
        ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string Rc4(std::string_view key, std::string_view data)
{
    bool ok = false;
    // RC4 encryption and decryption are the same operation, so this also opens RC4 text.
    return cipher("RC4", true, key, {}, data, &ok);
}

std::string SeedCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain)
{
    bool ok = false;
    return cipher("SEED-CBC", true, key, iv, plain, &ok);
}

std::optional<std::string> SeedCbcDecrypt(std::string_view key, std::string_view iv, std::string_view sealed)
{
    bool ok = false;
    // Bad padding becomes nullopt, which is how a wrong key or IV shows up.
    std::string plain = cipher("SEED-CBC", false, key, iv, sealed, &ok);
    if (!ok)
        return std::nullopt;
    return plain;
}

std::optional<std::string> EnvelopeField(const std::string& envelope, const std::string& key)
{
    // Data is last and runs to the end; the fields before it hold no "&".
    size_t data = envelope.find("&Data=");
    // "&Data=" is six characters, hence data + 6. For "Version=4.1&PayMethod=Card&Data=a&b" this
    // gives Data "a&b" and PayMethod "Card". When there is no Data, head is the whole text.
    if (key == "Data")
        return data == std::string::npos ? std::nullopt : std::optional(envelope.substr(data + 6));
    std::string head = envelope.substr(0, data);
    size_t start = 0;
    for (;;) {
        size_t end = head.find('&', start);
        std::string field = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The match is a prefix test on key plus '=', so a key "Pay" does not match a PayMethod
        // field.
        if (field.rfind(key + "=", 0) == 0)
            return field.substr(key.size() + 1);
        if (end == std::string::npos)
            return std::nullopt;
        start = end + 1;
    }
}

}  // namespace zantest
