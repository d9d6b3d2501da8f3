/*
 * Wraps the toolkit's Base64 calls as texts: each sizes its output from the toolkit's size
 * function, lets the toolkit fill it, then trims it to the length the toolkit reports.
 */
#include "crypt/cipher/Toolkit.h"

#include <vector>

namespace zan::crypt::cipher {

CString Base64Encode(std::string_view bytes)
{
    CString text;
    char* out = text.GetBuffer(static_cast<int>(zc_base64_encoded_size(bytes.size())));
    size_t length = zc_base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
    text.ReleaseBuffer(static_cast<int>(length));
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text)
{
    std::string bytes(zc_base64_decoded_size(text.size()), '\0');
    long length = zc_base64_decode(text.data(), text.size(), reinterpret_cast<unsigned char*>(bytes.data()));
    // A negative length is how the toolkit reports bad input.
    if (length < 0)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

}  // namespace zan::crypt::cipher
