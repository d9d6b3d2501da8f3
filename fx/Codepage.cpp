/*
 * Converts text between the CP949 and UTF-8 encodings through iconv. A scoped Converter holds one
 * conversion descriptor and runs a whole input through a fixed buffer, putting one replacement per
 * byte that fails to convert. Each public function builds its own Converter, so no conversion
 * state is shared between calls.
 */
#include "fx/Codepage.h"

#include <iconv.h>

#include <cerrno>

namespace fx {

namespace {

class Converter {
public:
    // A failed iconv_open leaves the descriptor at -1; run then copies the input unchanged instead
    // of converting.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() { if (m_cd != iconv_t(-1)) iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string run(std::string_view in, std::string_view replacement)
    {
        if (m_cd == iconv_t(-1))
            return std::string(in);
        std::string out;
        // A two-byte CP949 character becomes three UTF-8 bytes, so 1.5 times the input plus a
        // little avoids most regrowth.
        out.reserve(in.size() * 3 / 2 + 4);
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buf[4096];
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buf, size_t(dst - buf));
            // E2BIG only means the buffer is full: its bytes were already appended, so the loop
            // just continues with an empty buffer.
            if (r == size_t(-1) && errno != E2BIG) {
                // EILSEQ or a cut sequence at the end: replace one byte, go on.
                out.append(replacement);
                ++src;
                --left;
            }
        }
        char* dst = buf;
        size_t room = sizeof buf;
        // The call with null input flushes any pending shift state into the output.
        iconv(m_cd, nullptr, nullptr, &dst, &room);
        out.append(buf, size_t(dst - buf));
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

std::string Cp949ToUtf8(std::string_view cp949)
{
    Converter c("UTF-8", "CP949");
    return c.run(cp949, "\xEF\xBF\xBD");
}

std::string Utf8ToCp949(std::string_view utf8)
{
    Converter c("CP949", "UTF-8");
    return c.run(utf8, "?");
}

}  // namespace fx
