#pragma once
// ZANcrypto10.dll: the cryptographic primitives the cipher library builds on,
// and nothing more. A C interface, so that the cipher library depends only on
// these shapes and never on the library underneath.
//
// Base64 here is the standard alphabet with "=" padding, written in lines of
// 64 characters, each line (the last, shorter one too) ended by a line feed.
// Reading Base64 follows one rule everywhere:
//   - groups of four alphabet characters decode as usual, "=" pads the last;
//   - blanks, tabs and line breaks are skipped;
//   - "-" ends the text: what follows is ignored and it is not an error;
//   - any other character (bytes of 0x80 and above included) is an error;
//   - a trailing group of one to three characters is dropped, not an error.

#include <cstddef>
#include <cstdio>

#define ZC_API extern "C" __attribute__((visibility("default")))

struct zc_certificate;  // an X.509 certificate
struct zc_rsa;          // an RSA key, public or private
struct zc_cipher;       // a symmetric cipher found by name
struct zc_cipher_ctx;   // one encryption or decryption in progress

constexpr int ZC_PKCS1_PADDING = 1;  // RSA PKCS #1 v1.5, the only padding offered

// Sets up the algorithm tables (the default and the legacy algorithms, the
// latter for SEED and RC4). Safe to call any number of times; answers 1 when
// both are available.
ZC_API int zc_setup(void);

// The first PEM certificate in `pem` (other PEM blocks are skipped), or null.
ZC_API zc_certificate* zc_read_certificate(const char* pem, size_t length);
// The certificate's RSA public key, or null when it holds another kind of key
// or none. The key is the caller's to release.
ZC_API zc_rsa* zc_certificate_public_key(const zc_certificate* cert);
// The hash of the subject name, the one CA directories name their files by.
ZC_API unsigned long zc_certificate_name_hash(const zc_certificate* cert);
ZC_API void zc_free_certificate(zc_certificate* cert);

// Fills `buffer` with `count` cryptographically strong random bytes; 1 on success.
ZC_API int zc_random_bytes(unsigned char* buffer, int count);

// Called for the pass phrase of a protected key: copy it into `buffer` (at
// most `size` bytes) and answer its length.
typedef int (*zc_passphrase_fn)(char* buffer, int size, int forWriting, void* userData);
// A PEM RSA private key read from `file`, or null (not a key, not RSA, or the
// pass phrase does not open it).
ZC_API zc_rsa* zc_read_private_key(FILE* file, zc_passphrase_fn passphrase, void* userData);
ZC_API void zc_free_rsa(zc_rsa* key);
// The modulus size in bytes: the size of every RSA output block.
ZC_API int zc_rsa_size(const zc_rsa* key);
// RSA with `padding` (ZC_PKCS1_PADDING). `out` holds zc_rsa_size bytes.
// Answers the number of bytes written, or -1.
ZC_API int zc_rsa_public_encrypt(int length, const unsigned char* in, unsigned char* out, zc_rsa* key, int padding);
ZC_API int zc_rsa_private_decrypt(int length, const unsigned char* in, unsigned char* out, zc_rsa* key, int padding);

// A cipher by name ("SEED-CBC", "RC4", ...), or null when unknown. Ciphers
// are the toolkit's own; nothing is released.
ZC_API const zc_cipher* zc_cipher_by_name(const char* name);
// Output of one update is at most input length + block size - 1; of the finish step, one block.
ZC_API int zc_cipher_block_size(const zc_cipher* cipher);

ZC_API zc_cipher_ctx* zc_cipher_ctx_new(void);
ZC_API void zc_cipher_ctx_free(zc_cipher_ctx* ctx);
// Starts an encryption or decryption. The cipher's key and IV are taken from
// the front of `key` and `iv`; a cipher that needs more bytes than given is
// refused (0), so nothing is read past the caller's buffers. Block ciphers
// pad in the standard way (PKCS #5).
ZC_API int zc_encrypt_init(zc_cipher_ctx* ctx, const zc_cipher* cipher, const unsigned char* key, int keyLength,
                           const unsigned char* iv, int ivLength);
ZC_API int zc_encrypt_update(zc_cipher_ctx* ctx, unsigned char* out, int* outLength, const unsigned char* in,
                             int inLength);
ZC_API int zc_encrypt_final(zc_cipher_ctx* ctx, unsigned char* out, int* outLength);
ZC_API int zc_decrypt_init(zc_cipher_ctx* ctx, const zc_cipher* cipher, const unsigned char* key, int keyLength,
                           const unsigned char* iv, int ivLength);
ZC_API int zc_decrypt_update(zc_cipher_ctx* ctx, unsigned char* out, int* outLength, const unsigned char* in,
                             int inLength);
// 1 when the padding checks out; 0 otherwise (a wrong key, usually).
ZC_API int zc_decrypt_final(zc_cipher_ctx* ctx, unsigned char* out, int* outLength);

// Room `zc_base64_encode` needs for `length` bytes, the terminating NUL included.
ZC_API size_t zc_base64_encoded_size(size_t length);
// Writes the Base64 lines of `in` and a NUL into `out`; answers the number of
// characters before the NUL.
ZC_API size_t zc_base64_encode(const unsigned char* in, size_t length, char* out);
// Room `zc_base64_decode` needs for a text of `length` characters.
ZC_API size_t zc_base64_decoded_size(size_t length);
// Decodes `in` into `out` and answers the number of bytes, or -1 on a foreign
// character or misplaced padding (see the rule above). On -1 nothing is
// reported as decoded.
ZC_API long zc_base64_decode(const char* in, size_t length, unsigned char* out);
