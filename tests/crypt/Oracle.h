#pragma once
// What the payment server does with the client's output, written straight
// against OpenSSL so that it checks the client instead of repeating it: RSA
// keys and certificates made at run time, RSA private decryption, RC4 and
// SEED-CBC, Base64.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace zantest {

class TestKey {
public:
    explicit TestKey(int bits = 1024);
    ~TestKey();
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    // A self-signed certificate for this key.
    std::string CertificatePem() const;
    // The private key in PEM, encrypted under `passPhrase`.
    std::string PrivateKeyPem(const std::string& passPhrase) const;
    std::string PublicEncrypt(std::string_view plain) const;             // PKCS #1 v1.5
    std::optional<std::string> PrivateDecrypt(std::string_view sealed) const;

private:
    EVP_PKEY* m_key;
};

// A certificate whose key is not RSA.
std::string EcCertificatePem();

std::string Base64(std::string_view bytes);                 // lines of 64, each ended by "\n"
std::optional<std::string> FromBase64(std::string_view text);
std::string Rc4(std::string_view key, std::string_view data);
std::string SeedCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
std::optional<std::string> SeedCbcDecrypt(std::string_view key, std::string_view iv, std::string_view sealed);

// The value of `key` in a "k=v&k=v" text; the last field (Data) runs to the end.
std::optional<std::string> EnvelopeField(const std::string& envelope, const std::string& key);

}  // namespace zantest
