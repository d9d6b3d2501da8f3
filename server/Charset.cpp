/*
 * Converts text between code page 949 and UTF-8 through iconv, a buffer of up to 1024 output bytes
 * at a time, and turns any conversion error into an empty optional.
 */
#include "server/Charset.h"

#include <iconv.h>

#include <cerrno>

namespace zan::server {

namespace {

std::optional<std::string> Convert(std::string_view text, const char* from, const char* to)
{
    // An encoding name iconv does not know makes iconv_open fail, giving nothing.
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    std::string in(text);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char buffer[1024];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, size_t(outPtr - buffer));
        // A full buffer (E2BIG) only means another round is needed; an invalid or incomplete
        // sequence stops with nothing.
        if (r == size_t(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    ::iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Cp949ToUtf8(std::string_view text) { return Convert(text, "CP949", "UTF-8"); }
std::optional<std::string> Utf8ToCp949(std::string_view text) { return Convert(text, "UTF-8", "CP949"); }

}  // namespace zan::server
