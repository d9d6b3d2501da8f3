// Symmetric ciphers by name, with the standard block padding.

#include <openssl/evp.h>

#include <map>
#include <memory>
#include <string>

#include "toolkit/ZANcrypto.h"

namespace {

using CipherHandle = std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)>;

// Fetching a cipher is costly compared with one short encryption, so each
// name is fetched once while the toolkit is loaded. Unknown names are
// remembered too, as null.
class CipherTable {
public:
    // Fetches only when the name is not stored yet. The result, null for an unknown name, is
    // stored either way, so each name reaches the library once. The table keeps ownership of every
    // pointer it returns.
    const EVP_CIPHER* find(const std::string& name)
    {
        auto it = m_ciphers.find(name);
        if (it == m_ciphers.end())
            it = m_ciphers.emplace(name, CipherHandle(EVP_CIPHER_fetch(nullptr, name.c_str(), nullptr), EVP_CIPHER_free))
                     .first;
        return it->second.get();
    }

private:
    std::map<std::string, CipherHandle> m_ciphers;
};

// Built on first use and kept until static destruction, so cipher pointers handed out stay valid
// while the toolkit is loaded.
CipherTable& ciphers()
{
    static CipherTable table;
    return table;
}

EVP_CIPHER_CTX* asCtx(zc_cipher_ctx* c) { return reinterpret_cast<EVP_CIPHER_CTX*>(c); }
const EVP_CIPHER* asCipher(const zc_cipher* c) { return reinterpret_cast<const EVP_CIPHER*>(c); }

int init(zc_cipher_ctx* ctx, const zc_cipher* cipher, const unsigned char* key, int keyLength,
         const unsigned char* iv, int ivLength, int encrypt)
{
    if (!ctx || !cipher || !key)
        return 0;
    const EVP_CIPHER* c = asCipher(cipher);
    // A longer key is accepted, and only the cipher's own key length of it is read. A shorter key
    // fails: AES-128 needs 16 bytes, so 8 bytes are refused.
    if (EVP_CIPHER_get_key_length(c) > keyLength)
        return 0;
    int needIv = EVP_CIPHER_get_iv_length(c);
    // A cipher without an IV gets null whatever was passed. Any other cipher needs iv and at least
    // its IV length.
    if (needIv > 0 && (!iv || needIv > ivLength))
        return 0;
    return EVP_CipherInit_ex2(asCtx(ctx), c, key, needIv > 0 ? iv : nullptr, encrypt, nullptr) == 1 ? 1 : 0;
}

int update(zc_cipher_ctx* ctx, unsigned char* out, int* outLength, const unsigned char* in, int inLength)
{
    if (!ctx || !outLength || inLength < 0)
        return 0;
    *outLength = 0;
    // Empty input succeeds with no output and never reaches the library.
    if (inLength == 0)
        return 1;
    return EVP_CipherUpdate(asCtx(ctx), out, outLength, in, inLength) == 1 ? 1 : 0;
}

int final(zc_cipher_ctx* ctx, unsigned char* out, int* outLength)
{
    if (!ctx || !outLength)
        return 0;
    *outLength = 0;
    // Emits the padded last block when encrypting. When decrypting, a bad padding, as a wrong key
    // often gives, shows up here as 0.
    return EVP_CipherFinal_ex(asCtx(ctx), out, outLength) == 1 ? 1 : 0;
}

}  // namespace

ZC_API const zc_cipher* zc_cipher_by_name(const char* name)
{
    // A null or empty name gives null without touching the table.
    if (!name || !*name)
        return nullptr;
    return reinterpret_cast<const zc_cipher*>(ciphers().find(name));
}

// Gives 0 for a null cipher.
ZC_API int zc_cipher_block_size(const zc_cipher* cipher) { return cipher ? EVP_CIPHER_get_block_size(asCipher(cipher)) : 0; }

ZC_API zc_cipher_ctx* zc_cipher_ctx_new(void) { return reinterpret_cast<zc_cipher_ctx*>(EVP_CIPHER_CTX_new()); }

ZC_API void zc_cipher_ctx_free(zc_cipher_ctx* ctx) { EVP_CIPHER_CTX_free(asCtx(ctx)); }

ZC_API int zc_encrypt_init(zc_cipher_ctx* ctx, const zc_cipher* cipher, const unsigned char* key, int keyLength,
                           const unsigned char* iv, int ivLength)
{
    // Encrypt and decrypt share the same checks; only the direction flag differs.
    return init(ctx, cipher, key, keyLength, iv, ivLength, 1);
}

ZC_API int zc_encrypt_update(zc_cipher_ctx* ctx, unsigned char* out, int* outLength, const unsigned char* in,
                             int inLength)
{
    return update(ctx, out, outLength, in, inLength);
}

ZC_API int zc_encrypt_final(zc_cipher_ctx* ctx, unsigned char* out, int* outLength) { return final(ctx, out, outLength); }

ZC_API int zc_decrypt_init(zc_cipher_ctx* ctx, const zc_cipher* cipher, const unsigned char* key, int keyLength,
                           const unsigned char* iv, int ivLength)
{
    return init(ctx, cipher, key, keyLength, iv, ivLength, 0);
}

ZC_API int zc_decrypt_update(zc_cipher_ctx* ctx, unsigned char* out, int* outLength, const unsigned char* in,
                             int inLength)
{
    return update(ctx, out, outLength, in, inLength);
}

ZC_API int zc_decrypt_final(zc_cipher_ctx* ctx, unsigned char* out, int* outLength) { return final(ctx, out, outLength); }
