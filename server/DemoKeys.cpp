/*
 * Makes and serializes the demo server's keys and certificates with OpenSSL. Keys from MakeRsaKey
 * or MakeEcKey stay owned by the caller's KeyPtr and are lent as raw pointers to MakeCertificate,
 * the PEM writers and RsaEncrypt. PEM text is written into a memory BIO and copied out by Drain,
 * while the readers parse from a read-only memory BIO. Failures give an empty string, a null
 * pointer or an empty optional, never an exception.
 */
#include "server/DemoKeys.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace zan::server {

namespace {

struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

std::string Drain(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, size_t(size)) : std::string();
}

// The BIO reads `bytes` in place, so the view's storage must outlive it.
BioPtr MemoryBio(std::string_view bytes)
{
    return BioPtr(BIO_new_mem_buf(bytes.data(), int(bytes.size())));
}

// Both issuer and subject are set in the context so that values such as "hash" and "keyid" can
// compute the key identifiers; X509_add_ext copies the extension, so it is freed here.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

KeyPtr MakeRsaKey(int bits) { return KeyPtr(EVP_RSA_gen(static_cast<unsigned>(bits))); }

KeyPtr MakeEcKey() { return KeyPtr(EVP_EC_gen("P-256")); }

// Without a passphrase the cipher is null and the PKCS #8 key is written unencrypted.
std::string PrivateKeyPem(EVP_PKEY* key, const char* passphrase)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !key)
        return {};
    const EVP_CIPHER* cipher = passphrase ? EVP_aes_128_cbc() : nullptr;
    const int passLength = passphrase ? int(std::char_traits<char>::length(passphrase)) : 0;
    if (PEM_write_bio_PKCS8PrivateKey(bio.get(), key, cipher, const_cast<char*>(passphrase), passLength, nullptr,
                                      nullptr) != 1)
        return {};
    return Drain(bio.get());
}

std::string PublicKeyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !key || PEM_write_bio_PUBKEY(bio.get(), key) != 1)
        return {};
    return Drain(bio.get());
}

std::string CertificatePem(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !cert || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    return Drain(bio.get());
}

// Every step is chained into `ok`, so the first failing call skips the rest and null is returned,
// the CertPtr freeing the certificate.
CertPtr MakeCertificate(const CertificateRequest& r)
{
    CertPtr cert(X509_new());
    if (!cert || !r.key)
        return nullptr;
    X509* c = cert.get();
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    // The 16 random bytes are read as a big-endian number; clearing the top bit keeps the DER
    // integer from being read as negative.
    serial[0] &= 0x7f;  // a positive serial number
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialOk = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c)) != nullptr;
    BN_free(bn);
    // Version value 2 is X.509 v3, which the extensions need. With the default 825 days, notAfter
    // is now plus 825 × 86400 = 71,280,000 seconds.
    bool ok = serialOk && X509_set_version(c, 2) == 1 && X509_gmtime_adj(X509_getm_notBefore(c), -3600) &&
              X509_gmtime_adj(X509_getm_notAfter(c), long(r.days) * 24 * 3600) &&
              X509_set_pubkey(c, r.key) == 1;
    X509_NAME* name = X509_get_subject_name(c);
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                          reinterpret_cast<const unsigned char*>(r.commonName.c_str()), -1, -1,
                                          0) == 1;
    // Without an issuer the certificate names itself as issuer and is signed with its own key.
    X509* issuer = r.issuer ? r.issuer : c;
    EVP_PKEY* signer = r.issuerKey ? r.issuerKey : r.key;
    ok = ok && X509_set_issuer_name(c, X509_get_subject_name(issuer)) == 1;
    // With neither `ca` nor alt names, no extension is added at all.
    if (r.ca) {
        ok = ok && AddExtension(c, issuer, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(c, issuer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
             AddExtension(c, issuer, NID_subject_key_identifier, "hash");
    } else if (!r.altNames.empty()) {
        ok = ok && AddExtension(c, issuer, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExtension(c, issuer, NID_ext_key_usage, "serverAuth") &&
             AddExtension(c, issuer, NID_subject_alt_name, r.altNames.c_str()) &&
             AddExtension(c, issuer, NID_authority_key_identifier, "keyid");
    }
    ok = ok && X509_sign(c, signer, EVP_sha256()) > 0;
    return ok ? std::move(cert) : nullptr;
}

KeyPtr ReadPrivateKeyPem(std::string_view pem)
{
    BioPtr bio = MemoryBio(pem);
    if (!bio)
        return nullptr;
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

CertPtr ReadCertificatePem(std::string_view pem)
{
    BioPtr bio = MemoryBio(pem);
    if (!bio)
        return nullptr;
    return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// Asks for the output size with a null buffer first, then encrypts and trims to the length
// written. PKCS #1 v1.5 padding takes 11 bytes, so a 2048-bit key accepts at most 245 bytes of
// plain text.
std::optional<std::string> RsaEncrypt(EVP_PKEY* key, std::string_view plain)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr),
                                                                    EVP_PKEY_CTX_free);
    size_t size = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &size, in, plain.size()) != 1)
        return std::nullopt;
    std::string out(size, '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size, in, plain.size()) != 1)
        return std::nullopt;
    out.resize(size);
    return out;
}

std::string Base64Lines(std::string_view bytes)
{
    // EVP_EncodeBlock writes 4 characters per 3 bytes plus a terminating NUL, hence the extra
    // byte. For 256 bytes: 4 × 86 = 344 characters, cut into five lines of 64 and one of 24.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    encoded.resize(size_t(n));
    std::string lines;
    for (size_t at = 0; at < encoded.size(); at += 64) {
        lines += encoded.substr(at, 64);
        lines += '\n';
    }
    return lines;
}

std::optional<std::string> RandomBytes(size_t count)
{
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(count)) != 1)
        return std::nullopt;
    return out;
}

}  // namespace zan::server
