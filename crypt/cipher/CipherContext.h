#pragma once
// One session key and its encrypted form, for one call: a payment run, one
// ZANcipher call or one wallet operation. Every text is encrypted under the
// 16 key bytes with the fixed IV below.

#include <array>

#include "fx/CString.h"
#include "zan/CipherRequest.h"

namespace zan::crypt::cipher {

// The IV of every encryption through a context; RC4 takes none and ignores it.
inline constexpr char kInitialisationVector[17] = "GLASSFERN KITE..";
// What the server receives in place of an encrypted key in special mode.
inline constexpr char kSpecialMarker[] = "SRC=PI&AG=RC4:";

class CipherContext {
public:
    CipherContext() { Reset(); }

    // Key, its trailing byte and the encrypted-key text all zero.
    void Reset();

    // A new random key, RSA-encrypted under the public key of the first PEM
    // certificate in `certificatePem`. Shows the documented message and
    // answers false when there is no certificate or no RSA key in it; answers
    // false with an empty encrypted-key text when the RSA step fails.
    bool GenerateSessionKey(std::string_view certificatePem);

    // The merchant key of special mode: `wrappedKey` (Base64) RSA-decrypted
    // with the private key in `keyPath`, opened with `passPhrase`. The
    // encrypted-key text becomes the Base64 of the marker.
    bool UnwrapSpecialKey(const CString& keyPath, const CString& passPhrase, const CString& wrappedKey);

    // Base64 ciphertext of `plainText` (up to its first NUL) under `cipherName`;
    // empty when the cipher is unknown or cannot start.
    CString EncryptText(const char* cipherName, const CString& plainText) const;
    // The plaintext (up to its first NUL), or empty unless the final
    // decryption step succeeded.
    CString DecryptText(const char* cipherName, const CString& base64Text) const;

    const CString& EncryptedKeyText() const { return m_encryptedKey; }
    SessionKeyRecord ExportKey() const;
    void ImportKey(const SessionKeyRecord& record);
    // Takes the key from the decoding of a key text, zero-filled to 17 bytes.
    // False (and a zero key) when the text is not Base64 by the toolkit's rule.
    bool ImportKeyText(const CString& keyText);

private:
    std::array<unsigned char, 17> m_key{};
    CString m_encryptedKey;
};

}  // namespace zan::crypt::cipher
