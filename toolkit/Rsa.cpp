// RSA keys and PKCS #1 v1.5 encryption.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

#include "toolkit/ZANcrypto.h"

namespace {

EVP_PKEY* asKey(zc_rsa* k) { return reinterpret_cast<EVP_PKEY*>(k); }
const EVP_PKEY* asKey(const zc_rsa* k) { return reinterpret_cast<const EVP_PKEY*>(k); }

using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

enum class Direction { Encrypt, Decrypt };

// Accepts only ZC_PKCS1_PADDING. outLength starts at the key size and tells the library how much
// room out has, so out needs zc_rsa_size bytes, e.g. 256 for a 2048-bit key. Returns the written
// length or -1.
int run(Direction direction, int length, const unsigned char* in, unsigned char* out, zc_rsa* key, int padding)
{
    if (!key || !in || !out || length < 0 || padding != ZC_PKCS1_PADDING)
        return -1;
    // A new context for each call, freed on every return path.
    KeyContext ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, asKey(key), nullptr), EVP_PKEY_CTX_free);
    if (!ctx)
        return -1;
    int started = direction == Direction::Encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get());
    if (started <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return -1;
    size_t outLength = static_cast<size_t>(EVP_PKEY_get_size(asKey(key)));
    if (direction == Direction::Encrypt)
        return EVP_PKEY_encrypt(ctx.get(), out, &outLength, in, static_cast<size_t>(length)) > 0
                   ? static_cast<int>(outLength) : -1;
    // A wrong key must show as a failure, not as random bytes: where the
    // library would answer a bad block with a made-up plaintext, turn that off.
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
    return EVP_PKEY_decrypt(ctx.get(), out, &outLength, in, static_cast<size_t>(length)) > 0
               ? static_cast<int>(outLength) : -1;
}

}  // namespace

// Reads the first PEM private key and calls passphrase with userData if the key is encrypted. A
// key of any type other than RSA is released and gives null.
ZC_API zc_rsa* zc_read_private_key(FILE* file, zc_passphrase_fn passphrase, void* userData)
{
    if (!file)
        return nullptr;
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, passphrase, userData);
    if (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    return reinterpret_cast<zc_rsa*>(key);
}

ZC_API void zc_free_rsa(zc_rsa* key) { EVP_PKEY_free(asKey(key)); }

// The output size run needs; 0 for a null key.
ZC_API int zc_rsa_size(const zc_rsa* key) { return key ? EVP_PKEY_get_size(asKey(key)) : 0; }

ZC_API int zc_rsa_public_encrypt(int length, const unsigned char* in, unsigned char* out, zc_rsa* key, int padding)
{
    return run(Direction::Encrypt, length, in, out, key, padding);
}

// Returns the plaintext length, which is at most zc_rsa_size.
ZC_API int zc_rsa_private_decrypt(int length, const unsigned char* in, unsigned char* out, zc_rsa* key, int padding)
{
    return run(Direction::Decrypt, length, in, out, key, padding);
}
