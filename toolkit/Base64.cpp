// Base64 in lines of 64 characters, each ended by a line feed.

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/ZANcrypto.h"

namespace {

constexpr size_t kLineBytes = 48;  // 64 characters of text

bool isGroupCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}

// The text ends at its first "-" (where a PEM end line would start).
std::string_view untilEnd(std::string_view text) { return text.substr(0, text.find('-')); }

// The decoder underneath drops the whole last line when it ends in a group
// of fewer than four characters, complete groups included. Complete groups
// must decode as usual, so only the incomplete group is taken off first.
std::string withoutIncompleteGroup(std::string_view text)
{
    std::string kept(text);
    size_t drop = static_cast<size_t>(std::count_if(kept.begin(), kept.end(), isGroupCharacter)) % 4;
    for (size_t i = kept.size(); drop > 0 && i > 0; --i) {
        if (isGroupCharacter(kept[i - 1])) {
            kept.erase(i - 1, 1);
            --drop;
        }
    }
    return kept;
}

}  // namespace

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
    std::string text = withoutIncompleteGroup(untilEnd(std::string_view(in, length)));
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!ctx)
        return -1;
    EVP_DecodeInit(ctx.get());
    int decoded = 0, tail = 0;
    if (EVP_DecodeUpdate(ctx.get(), out, &decoded, reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(ctx.get(), out + decoded, &tail) != 1)
        return -1;
    return decoded + tail;
}
