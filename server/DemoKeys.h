#pragma once
// The keys and certificates the demo server makes for itself with OpenSSL:
// never shipped, made anew by `init`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace zan::server {

struct OpenSslFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using CertPtr = std::unique_ptr<X509, OpenSslFree>;

KeyPtr MakeRsaKey(int bits);
KeyPtr MakeEcKey();  // P-256, for the TLS certificates

// PEM texts; empty on failure. `passphrase` encrypts the private key
// (PKCS #8, AES-128-CBC) when given.
std::string PrivateKeyPem(EVP_PKEY* key, const char* passphrase = nullptr);
std::string PublicKeyPem(EVP_PKEY* key);
std::string CertificatePem(X509* cert);

// A certificate for `key` named `commonName`, valid from an hour ago for
// `days` days. Self-signed without an issuer; else signed by it. `altNames`
// (e.g. "IP:127.0.0.1,DNS:localhost") makes a TLS server certificate, an
// issuer-less call with `ca` set a CA.
struct CertificateRequest {
    EVP_PKEY* key = nullptr;
    std::string commonName;
    int days = 825;
    bool ca = false;
    std::string altNames;
    X509* issuer = nullptr;
    EVP_PKEY* issuerKey = nullptr;
};
CertPtr MakeCertificate(const CertificateRequest& request);

KeyPtr ReadPrivateKeyPem(std::string_view pem);
CertPtr ReadCertificatePem(std::string_view pem);

// RSA PKCS #1 v1.5 encryption under `key`; nothing on failure.
std::optional<std::string> RsaEncrypt(EVP_PKEY* key, std::string_view plain);

// Base64 in lines of 64 characters, each ended by a line feed.
std::string Base64Lines(std::string_view bytes);

// `count` random bytes; nothing when the random source fails.
std::optional<std::string> RandomBytes(size_t count);

}  // namespace zan::server
