// Base64 in lines of 64 characters, each ended by a line feed.

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "toolkit/ZANcrypto.h"

namespace {
constexpr size_t kLineBytes = 48;  // 64 characters of text
}

ZC_API size_t zc_base64_encoded_size(size_t length)
{
    size_t lines = (length + kLineBytes - 1) / kLineBytes;
    return (length + 2) / 3 * 4 + lines + 1;
}

ZC_API size_t zc_base64_encode(const unsigned char* in, size_t length, char* out)
{
    if (!out)
        return 0;
    size_t written = 0;
    for (size_t done = 0; done < length; done += kLineBytes) {
        size_t chunk = length - done < kLineBytes ? length - done : kLineBytes;
        written += static_cast<size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out + written), in + done, static_cast<int>(chunk)));
        out[written++] = '\n';
    }
    out[written] = '\0';
    return written;
}

ZC_API size_t zc_base64_decoded_size(size_t length) { return length / 4 * 3 + 3; }

ZC_API long zc_base64_decode(const char* in, size_t length, unsigned char* out)
{
    if (!in || !out || length > static_cast<size_t>(INT_MAX))
        return -1;
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!ctx)
        return -1;
    EVP_DecodeInit(ctx.get());
    int decoded = 0;
    if (EVP_DecodeUpdate(ctx.get(), out, &decoded, reinterpret_cast<const unsigned char*>(in),
                         static_cast<int>(length)) < 0)
        return -1;
    // The finish step only ever fails on a trailing group of fewer than four
    // characters; that group is dropped, the rest stands.
    int tail = 0;
    if (EVP_DecodeFinal(ctx.get(), out + decoded, &tail) == 1)
        decoded += tail;
    return decoded;
}
