#include "TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace zantest {

namespace {

// Turns a free function such as EVP_PKEY_free into a stateless deleter type, so each unique_ptr
// alias below releases its OpenSSL object with the matching call.
template <auto fn>
struct Deleter {
    template <typename T>
    void operator()(T* p) const { fn(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

KeyPtr newKey()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer and subject are given as context so that values such as "hash" and "keyid" can be
    // computed from their keys.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    check(ext && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

CertPtr newCert(EVP_PKEY* key, const char* commonName, long serial)
{
    CertPtr cert(X509_new());
    check(cert != nullptr, "certificate");
    // The version field counts from zero, so 2 means X.509 v3, the version that carries
    // extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour in the past until seven days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    check(X509_set_pubkey(cert.get(), key) == 1, "public key");
    return cert;
}

std::string toPem(int (*write)(BIO*, const void*), const void* object)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(bio && write(bio.get(), object) == 1, "PEM");
    char* data = nullptr;
    // The returned pointer refers to the BIO's own buffer, so the bytes are copied into the string
    // before the BIO is freed on return.
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, size_t(size));
}

}  // namespace

TestCertificates MakeTestCertificates()
{
    KeyPtr caKey = newKey();
    CertPtr ca = newCert(caKey.get(), "loopback test CA", 1);
    // Self-signed: the CA's issuer is its own subject name.
    check(X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) == 1, "issuer");
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "CA signature");

    KeyPtr serverKey = newKey();
    CertPtr server = newCert(serverKey.get(), "127.0.0.1", 2);
    check(X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get())) == 1, "issuer");
    addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    addExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // "keyid" copies the subject key identifier the CA got from its "hash" extension, linking the
    // server certificate to its issuer.
    addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "server signature");

    TestCertificates out;
    // The lambdas fit toPem's write signature; const is cast off only to pass the object on to the
    // PEM writers.
    out.caPem = toPem([](BIO* b, const void* x) { return PEM_write_bio_X509(b, static_cast<X509*>(const_cast<void*>(x))); }, ca.get());
    out.serverCertPem =
        toPem([](BIO* b, const void* x) { return PEM_write_bio_X509(b, static_cast<X509*>(const_cast<void*>(x))); }, server.get());
    out.serverKeyPem = toPem(
        [](BIO* b, const void* k) {
            // No cipher and no passphrase, so the key is written unencrypted and can be loaded
            // without a password.
            return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(const_cast<void*>(k)), nullptr, nullptr, 0, nullptr, nullptr);
        },
        serverKey.get());
    return out;
}

}  // namespace zantest
