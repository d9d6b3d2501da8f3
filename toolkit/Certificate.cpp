// PEM certificates and their keys.

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

#include "toolkit/ZANcrypto.h"

namespace {
X509* asX509(zc_certificate* c) { return reinterpret_cast<X509*>(c); }
const X509* asX509(const zc_certificate* c) { return reinterpret_cast<const X509*>(c); }
}  // namespace

ZC_API zc_certificate* zc_read_certificate(const char* pem, size_t length)
{
    // BIO_new_mem_buf takes an int length, hence the cap. The stream reads pem in place.
    if (!pem || length > static_cast<size_t>(INT32_MAX))
        return nullptr;
    std::unique_ptr<BIO, decltype(&BIO_free)> stream(BIO_new_mem_buf(pem, static_cast<int>(length)), BIO_free);
    if (!stream)
        return nullptr;
    // Reads the first PEM certificate. The result is null on failure, and any non-null result is
    // released with zc_free_certificate.
    return reinterpret_cast<zc_certificate*>(PEM_read_bio_X509(stream.get(), nullptr, nullptr, nullptr));
}

ZC_API zc_rsa* zc_certificate_public_key(const zc_certificate* cert)
{
    if (!cert)
        return nullptr;
    // X509_get_pubkey returns a new reference, so the caller owns the key. A key other than RSA is
    // freed here and null is returned.
    EVP_PKEY* key = X509_get_pubkey(const_cast<X509*>(asX509(cert)));
    if (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    return reinterpret_cast<zc_rsa*>(key);
}

ZC_API unsigned long zc_certificate_name_hash(const zc_certificate* cert)
{
    // Gives 0 for a null certificate.
    return cert ? X509_subject_name_hash(const_cast<X509*>(asX509(cert))) : 0;
}

ZC_API void zc_free_certificate(zc_certificate* cert) { X509_free(asX509(cert)); }
