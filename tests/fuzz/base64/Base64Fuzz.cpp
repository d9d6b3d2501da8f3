// The toolkit's Base64 reader on any text: never writes past the room it
// asks for, and what decodes encodes back to a text that decodes the same.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/ZANcrypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    // Exactly the room the toolkit asks for: ASan catches a byte more.
    std::vector<unsigned char> decoded(zc_base64_decoded_size(size));
    long n = zc_base64_decode(text, size, decoded.data());
    if (n < -1 || n > long(decoded.size()))
        std::abort();
    if (n < 0)
        return 0;

    std::vector<char> encoded(zc_base64_encoded_size(size_t(n)));
    size_t length = zc_base64_encode(decoded.data(), size_t(n), encoded.data());
    if (length + 1 > encoded.size() || encoded[length] != '\0')
        std::abort();
    std::vector<unsigned char> again(zc_base64_decoded_size(length));
    long m = zc_base64_decode(encoded.data(), length, again.data());
    if (m != n || std::memcmp(again.data(), decoded.data(), size_t(n)) != 0)
        std::abort();
    return 0;
}
