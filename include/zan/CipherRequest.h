#pragma once
// The record a method module hands to ZANcrypt32's ZANcipher, by address.
// Its layout is an interface between the cipher library and the modules.

#include <cstdint>

#include "fx/CString.h"

// The 16 session-key bytes and the byte after them, copied as one.
struct SessionKeyRecord {
    unsigned char bytes[17];
};

struct CipherRequest {
    int32_t mode;               // not 0: encrypt under a new session key; 0: decrypt with `sessionKey`
    int32_t certificateChoice;  // 1: "taxcert.pem"; anything else: "plugin.cert"
    CString cipherName;         // e.g. "SEED-CBC" or "RC4"
    const char* input;          // plaintext, or Base64 ciphertext; NUL-terminated
    CString output;             // Base64 ciphertext, or plaintext
    CString encryptedKey;       // encrypt only: the encrypted-key text
    SessionKeyRecord sessionKey;
};

static_assert(sizeof(SessionKeyRecord) == 17);
static_assert(offsetof(CipherRequest, cipherName) == 8);
static_assert(offsetof(CipherRequest, sessionKey) == 8 + 4 * sizeof(void*));
