#pragma once
// Encryption under a key text: the Base64 text of a key, as the wallet keeps
// it (its wallet key text, and the Wallet Password used directly as a key
// text). The key is the decoding of the text, zero-filled to 17 bytes; only
// the first 16 bytes key SEED-CBC. Each call uses a cipher context of its own.

#include "fx/CString.h"

namespace zan::crypt::cipher {

// Encrypts `plainText` with SEED-CBC under the key of `keyText` and stores the
// Base64 ciphertext (lines of 64 characters, each ended by a line feed) in
// `out`. An empty key text answers 0 and leaves `out` alone; otherwise
// answers 1, and a failed cipher step leaves `out` empty.
int EncryptWithKeyText(const CString& keyText, const CString& plainText, CString& out);

// The reverse: decrypts the Base64 `cipherText`. Answers 0 for an empty key
// text (out untouched), else 1; `out` is empty when decryption fails (wrong
// key, bad padding, not Base64).
int DecryptWithKeyText(const CString& keyText, const CString& cipherText, CString& out);

// A new key text: 17 random bytes in Base64 (24 characters and a line feed).
// Answers 1.
int NewKeyText(CString& out);

}  // namespace zan::crypt::cipher
