/*
 * Keeps one 17-byte key and the Base64 text of its encrypted form, and runs every encryption of a
 * call under that key. GenerateSessionKey or UnwrapSpecialKey sets the key and its encrypted text;
 * ImportKey and ImportKeyText set only the key; ExportKey copies it out. EncryptText and
 * DecryptText go through runCipher with the fixed 16-byte IV, so a key must be set first: after
 * construction or Reset they run under the all-zero key. Missing certificates and private keys,
 * and wrong pass phrases, are reported to the buyer in a message box before false is returned.
 */
#include "crypt/cipher/CipherContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "crypt/cipher/CipherTexts.h"
#include "crypt/cipher/Toolkit.h"
#include "fx/MessageBox.h"

namespace zan::crypt::cipher {

namespace {

// The length of both the key and the IV handed to the cipher. Only the first 16 of the 17 key
// bytes ever key a cipher.
constexpr int kKeyLength = 16;
// The IV constant seen as bytes: its first 16 characters are used, and the closing NUL is not.
const auto* kIv = reinterpret_cast<const unsigned char*>(kInitialisationVector);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The pass-phrase callback of zc_read_private_key. `userData` is the CString passed in
// loadPrivateKey. It copies at most `size` bytes, with no NUL added, and answers the count copied;
// `forWriting` plays no part.
int copyPassPhrase(char* buffer, int size, int /*forWriting*/, void* userData)
{
    const CString& phrase = *static_cast<const CString*>(userData);
    int length = std::min(phrase.GetLength(), size);
    std::memcpy(buffer, phrase.c_str(), static_cast<size_t>(length));
    return length;
}

// The RSA private key in `path`, opened with `passPhrase`; tells the buyer
// why when there is none.
RsaKey loadPrivateKey(const CString& path, const CString& passPhrase)
{
    // The unique_ptr closes the file on every return, including after the key has been read.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "r"));
    if (!file) {
        fx::AfxMessageBox(messages::kPrivateKeyMissing, fx::MB_OK | fx::MB_ICONQUESTION);
        return nullptr;
    }
    // The const_cast only fits the callback's void* parameter; copyPassPhrase reads the phrase and
    // never writes it.
    RsaKey key(zc_read_private_key(file.get(), copyPassPhrase, const_cast<CString*>(&passPhrase)));
    // The null key is still returned, and UnwrapSpecialKey then shows its own message as well, so
    // the buyer sees two boxes.
    if (!key)
        fx::AfxMessageBox(messages::kWrongPassPhrase);
    return key;
}

enum class Direction { Encrypt, Decrypt };

// Runs one cipher over `input`; nothing when the cipher cannot start or (when
// decrypting) the final step rejects the padding.
std::optional<std::string> runCipher(Direction direction, const zc_cipher* cipher, const unsigned char* key,
                                     std::string_view input)
{
    CipherCtx ctx(zc_cipher_ctx_new());
    if (!ctx)
        return std::nullopt;
    bool encrypt = direction == Direction::Encrypt;
    int started = encrypt ? zc_encrypt_init(ctx.get(), cipher, key, kKeyLength, kIv, kKeyLength)
                          : zc_decrypt_init(ctx.get(), cipher, key, kKeyLength, kIv, kKeyLength);
    if (!started)
        return std::nullopt;
    // At least 1, so that a cipher reporting no block size still gets a margin. Update can emit up
    // to one block more than its input and final up to one block, so input + 2 blocks is enough;
    // for example, 20 bytes under a 16-byte block get a 52-byte buffer and give 32 bytes.
    size_t block = static_cast<size_t>(std::max(zc_cipher_block_size(cipher), 1));
    std::string out(input.size() + 2 * block, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    const auto* inBytes = reinterpret_cast<const unsigned char*>(input.data());
    int updated = 0, finished = 0;
    int inLength = static_cast<int>(input.size());
    bool ok = encrypt ? zc_encrypt_update(ctx.get(), outBytes, &updated, inBytes, inLength)
                      : zc_decrypt_update(ctx.get(), outBytes, &updated, inBytes, inLength);
    if (!ok)
        return std::nullopt;
    // Final writes its bytes after those already produced by update.
    ok = encrypt ? zc_encrypt_final(ctx.get(), outBytes + updated, &finished)
                 : zc_decrypt_final(ctx.get(), outBytes + updated, &finished);
    if (!ok)
        return std::nullopt;
    // Trims the buffer to the bytes actually produced.
    out.resize(static_cast<size_t>(updated + finished));
    return out;
}

}  // namespace

void CipherContext::Reset()
{
    // All 17 bytes are cleared, the trailing one included.
    m_key.fill(0);
    m_encryptedKey.Empty();
}

bool CipherContext::GenerateSessionKey(std::string_view certificatePem)
{
    // The size is passed, so the PEM text needs no terminating NUL.
    Certificate cert(zc_read_certificate(certificatePem.data(), certificatePem.size()));
    if (!cert) {
        fx::AfxMessageBox(messages::kInvalidCertificate);
        return false;
    }
    // Certificates are accepted as read: no chain or date check rejects one.
    m_key.fill(0);
    // Only 16 bytes are random; the 17th stays zero from the fill above.
    zc_random_bytes(m_key.data(), kKeyLength);
    RsaKey publicKey(zc_certificate_public_key(cert.get()));
    if (!publicKey) {
        fx::AfxMessageBox(messages::kNoPublicKey);
        return false;
    }
    // Emptied before the RSA step, so a failure leaves the empty text that RunSessionKeyStep
    // rejects.
    m_encryptedKey.Empty();
    // The buffer is the modulus size, the most a PKCS#1 encryption can output; for example, 256
    // bytes for a 2048-bit key.
    std::string block(static_cast<size_t>(zc_rsa_size(publicKey.get())), '\0');
    int length = zc_rsa_public_encrypt(kKeyLength, m_key.data(), reinterpret_cast<unsigned char*>(block.data()),
                                       publicKey.get(), ZC_PKCS1_PADDING);
    if (length <= 0)
        return false;
    block.resize(static_cast<size_t>(length));
    m_encryptedKey = Base64Encode(block);
    return true;
}

bool CipherContext::UnwrapSpecialKey(const CString& keyPath, const CString& passPhrase, const CString& wrappedKey)
{
    // An empty path fails without any message box.
    if (keyPath.IsEmpty())
        return false;
    RsaKey privateKey = loadPrivateKey(keyPath, passPhrase);
    if (!privateKey) {
        fx::AfxMessageBox(messages::kRsaIsNull);
        return false;
    }
    auto wrapped = Base64Decode(wrappedKey.view());
    // The decrypt call takes an int length, hence the upper bound.
    if (!wrapped || wrapped->size() > static_cast<size_t>(INT32_MAX))
        return false;
    // Zero-filled, so that a key shorter than 17 bytes leaves zeros behind it.
    std::vector<unsigned char> plain(std::max<size_t>(static_cast<size_t>(zc_rsa_size(privateKey.get())), m_key.size()) + 1, 0);
    // The +1 in the buffer keeps room for the terminator written below even when the plaintext
    // fills the whole modulus size.
    int length = zc_rsa_private_decrypt(static_cast<int>(wrapped->size()),
                                        reinterpret_cast<const unsigned char*>(wrapped->data()), plain.data(),
                                        privateKey.get(), ZC_PKCS1_PADDING);
    if (length < 0)
        return false;
    plain[static_cast<size_t>(length)] = 0;
    // All 17 bytes are taken; a 16-byte merchant key leaves a zero in the trailing byte.
    std::copy_n(plain.begin(), m_key.size(), m_key.begin());
    // The marker is put in front of the current encrypted text, which RunSessionKeyStep has
    // emptied through Reset, so the result is the Base64 of the marker alone.
    m_encryptedKey = Base64Encode((CString(kSpecialMarker) + m_encryptedKey).view());
    return true;
}

CString CipherContext::EncryptText(const char* cipherName, const CString& plainText) const
{
    const zc_cipher* cipher = zc_cipher_by_name(cipherName);
    if (!cipher)
        return CString();
    // The view ends at the first NUL of the plaintext.
    auto sealed = runCipher(Direction::Encrypt, cipher, m_key.data(), std::string_view(plainText.c_str()));
    return sealed ? Base64Encode(*sealed) : CString();
}

CString CipherContext::DecryptText(const char* cipherName, const CString& base64Text) const
{
    const zc_cipher* cipher = zc_cipher_by_name(cipherName);
    if (!cipher)
        return CString();
    // Text that is not Base64 gives nothing, and so an empty result.
    auto sealed = Base64Decode(base64Text.view());
    if (!sealed)
        return CString();
    auto plain = runCipher(Direction::Decrypt, cipher, m_key.data(), *sealed);
    // A text ends at its first NUL, as the plaintext went in.
    return plain ? CString(plain->c_str()) : CString();
}

SessionKeyRecord CipherContext::ExportKey() const
{
    // Value-initialised, so any bytes beyond the key stay zero.
    SessionKeyRecord record{};
    std::copy(m_key.begin(), m_key.end(), record.bytes);
    return record;
}

// Only the key changes; the encrypted-key text is left as it was.
void CipherContext::ImportKey(const SessionKeyRecord& record) { std::copy_n(record.bytes, m_key.size(), m_key.begin()); }

bool CipherContext::ImportKeyText(const CString& keyText)
{
    // Zeroed first, so a failed decode leaves the zero key. A short decoding keeps zeros after it
    // (12 bytes fill 0..11, and 12..16 stay zero), while one longer than 17 bytes is cut.
    m_key.fill(0);
    auto bytes = Base64Decode(keyText.view());
    if (!bytes)
        return false;
    std::copy_n(bytes->begin(), std::min(bytes->size(), m_key.size()), m_key.begin());
    return true;
}

}  // namespace zan::crypt::cipher
