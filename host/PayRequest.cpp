/*
 * Turns a merchant's request file into ordered key/value pairs and builds the result keys to ask
 * for afterwards. Unless raw, each line is checked with isUtf8; then it is unescaped, converted to
 * code page 949 unless raw, and stored. A "looppaycount" value, read by readDecimal, raises
 * loopPayItems, which PayResultKeys uses to expand the indexed rows of kResultRows. A bad line is
 * collected rather than fatal, so one pass reports every bad line.
 */
#include "host/PayRequest.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "fx/Codepage.h"
#include "host/Escape.h"

namespace zan::host {

namespace {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF. A file in code page 949 fails here
// instead of reaching the merchant's request as question marks.
bool isUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0, least = 0;
        if (lead < 0x80) { ++i; continue; }
        // C0 and C1 are left out because they can only start overlong forms, and F5..FF would go
        // past U+10FFFF; a lone continuation byte 80..BF falls to the refusal too.
        if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; least = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; least = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; least = 0x10000; }
        else return false;
        // A sequence cut off by the end of the text.
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Worked: E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to
        // 0xD800, a surrogate.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// A count as the library reads it: blanks skipped, an optional sign, the
// digits up to the first non-digit (none: 0), held at the 32-bit ends.
int32_t readDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{std::numeric_limits<int32_t>::max()} + 1);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The result table of command 3, in its order; an indexed family stands
// where its row does.
struct ResultRow {
    const char* key;
    bool indexed;
};

// The order here is the order of PayResultKeys' answer.
const ResultRow kResultRows[] = {
    {"sessionkey", false}, {"sessionkey_", true}, {"paymethod", false}, {"encrypted", false},
    {"encrypted_", true},  {"uid", false},         {"sid", false},       {"realbankcode", false},
    {"quotainterest", false}, {"cardcode", false}, {"cardquota", false}, {"buyername", false},
    {"buyertel", false},   {"buyeremail", false},  {"recvname", false},  {"recvtel", false},
    {"recvpost", false},   {"recvaddr", false},    {"reserved1", false}, {"reserved2", false},
    {"reserved3", false},  {"reserved4", false},   {"reserved5", false},
};

}  // namespace

PayRequest ParsePayRequest(std::string_view text, bool raw)
{
    PayRequest request;
    size_t number = 0;
    while (!text.empty()) {
        // Counted for every physical line, skipped ones included, so the messages point at the
        // file's own lines.
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The blank test comes first, so front() is never called on an empty line; "#" counts only
        // as the very first byte.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
            continue;

        auto refuse = [&](const std::string& why) { request.errors.push_back("line " + std::to_string(number) + ": " + why); };
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            refuse("no '=' in the line (a parameter is key=value)");
            continue;
        }
        if (eq == 0) {
            refuse("no key before '='");
            continue;
        }
        // The check runs on the text as written, before unescaping.
        if (!raw && !isUtf8(line)) {
            refuse("not UTF-8 (code page 949 bytes need --raw)");
            continue;
        }
        std::string key = Unescape(line.substr(0, eq));
        std::string value = Unescape(line.substr(eq + 1));
        if (!raw) {
            key = fx::Utf8ToCp949(key);
            value = fx::Utf8ToCp949(value);
        }
        // The largest value wins and a negative one leaves 0: "looppaycount=3" then
        // "looppaycount=2" gives 3. Every such line is still passed on as a parameter.
        if (key == "looppaycount")
            request.loopPayItems = std::max(request.loopPayItems, readDecimal(value));
        request.parameters.emplace_back(std::move(key), std::move(value));
    }
    return request;
}

// With loopPayItems 2 the keys start sessionkey, sessionkey_1, sessionkey_2, paymethod, encrypted,
// encrypted_1, encrypted_2, uid; a value of 0 or less drops both families, leaving 21 keys.
std::vector<std::string> PayResultKeys(int32_t loopPayItems)
{
    std::vector<std::string> keys;
    for (const ResultRow& row : kResultRows) {
        if (!row.indexed) {
            keys.emplace_back(row.key);
            continue;
        }
        for (int32_t item = 1; item <= loopPayItems; ++item)
            keys.push_back(row.key + std::to_string(item));
    }
    return keys;
}

}  // namespace zan::host
