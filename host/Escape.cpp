/*
 * Turns bytes into one-line text and back. Escape writes "\\", "\t", "\n", "\r" and uppercase
 * "\xHH" for other control bytes; Unescape reads each of these forms, so Unescape(Escape(x)) gives
 * x back. Bytes from 0x80 up pass through unchanged both ways.
 */
#include "host/Escape.h"

namespace zan::host {

namespace {
// Gives -1 for any character that is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string Escape(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() + 8);
    for (char c : bytes) {
        // The unsigned copy keeps bytes from 0x80 up from comparing as negative, so multibyte
        // characters are copied untouched.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\x";
                // Example: 0x1B becomes "\x1B", high nibble first.
                out += digits[u >> 4];
                out += digits[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string Unescape(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A backslash at the very end of the line is copied as itself.
        if (c != '\\' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char next = line[i + 1];
        if (next == '\\') { out += '\\'; ++i; }
        else if (next == 't') { out += '\t'; ++i; }
        else if (next == 'n') { out += '\n'; ++i; }
        else if (next == 'r') { out += '\r'; ++i; }
        else if (next == 'x' && i + 3 < line.size() && hexValue(line[i + 2]) >= 0 && hexValue(line[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(line[i + 2]) * 16 + hexValue(line[i + 3]));
            i += 3;
        } else {
            // For "\q" the backslash is copied here and the q on the next pass.
            out += c;  // a lone backslash is just a backslash
        }
    }
    return out;
}

}  // namespace zan::host
