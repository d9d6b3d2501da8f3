/*
 * Decoding and text helpers for the approval. They provide strict Base64 and percent decoding,
 * parse "k=v&k=v" payment data into ordered Pairs, check decimal numbers, write hex, and quote
 * strings for JSON after converting CP949 to UTF-8 through iconv. Each decoder returns nothing on
 * malformed input instead of guessing.
 */
#include "server/approve/Codec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>

namespace zan::server::approve {

namespace {

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c)
{
    // A blank counts as "+", which a loose form encoding turns into a space.
    if (c == ' ')
        c = '+';
    size_t at = kBase64Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where a pair starts at `at`: a key of key characters followed by "=".
bool StartsPair(std::string_view data, size_t at)
{
    size_t end = at;
    // The scan stops after 65 key characters, so a key longer than 64 never starts a pair.
    while (end < data.size() && end - at <= 64 && IsKeyChar(data[end]))
        ++end;
    // At least one key character must come right before an "=", so "&x" and "&=1" do not start a
    // pair.
    return end > at && end - at <= 64 && end < data.size() && data[end] == '=';
}

// Whole CP949 characters, no control bytes.
bool IsCleanCp949(std::string_view text)
{
    // A lead byte from 0x81 to 0xFE needs a trail byte in 0x41–0x5A, 0x61–0x7A or 0x81–0xFE.
    // Control bytes, DEL, 0x80 and 0xFF are refused anywhere. Only the byte shape is checked here.
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == 0x80 || c == 0xff)
            return false;
        if (c < 0x80)
            continue;
        if (i + 1 >= text.size())
            return false;
        auto t = static_cast<unsigned char>(text[++i]);
        bool trail = (t >= 0x41 && t <= 0x5a) || (t >= 0x61 && t <= 0x7a) || (t >= 0x81 && t <= 0xfe);
        if (!trail)
            return false;
    }
    return true;
}

class Cp949ToUtf8 {
public:
    // If iconv_open fails it returns iconv_t(-1); both the destructor and Convert test for that
    // value.
    Cp949ToUtf8() : m_cd(iconv_open("UTF-8", "CP949")) {}
    ~Cp949ToUtf8()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Cp949ToUtf8(const Cp949ToUtf8&) = delete;
    Cp949ToUtf8& operator=(const Cp949ToUtf8&) = delete;

    // Every byte that does not convert becomes U+FFFD.
    std::string Convert(std::string_view in)
    {
        std::string out;
        // Without a converter, ASCII bytes are kept and every other byte becomes one U+FFFD.
        if (m_cd == iconv_t(-1)) {
            for (char c : in)
                out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string("\xEF\xBF\xBD");
            return out;
        }
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        std::array<char, 1024> buffer;
        while (left > 0) {
            char* dst = buffer.data();
            size_t room = buffer.size();
            // iconv advances src, left, dst and room, so whatever it wrote is appended even when
            // it stops early.
            size_t done = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
            // E2BIG only means the 1024-byte buffer is full, so the loop goes on. Any other error
            // writes U+FFFD, skips one input byte and resets the converter's shift state.
            if (done == static_cast<size_t>(-1) && errno != E2BIG) {
                out += "\xEF\xBF\xBD";
                ++src;
                --left;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A newline is skipped, and a CR is skipped only when an LF follows it.
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            continue;
        // Padding counts as a symbol, so the total still has to be a multiple of four.
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        int value = Base64Value(c);
        if (value < 0 || padding > 0)
            return std::nullopt;   // outside the alphabet, or data after the padding
        ++symbols;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        // Each full byte is emitted as soon as 8 bits are buffered. For "TWE=" (19, 22, 4) the
        // output is "Ma" with 2 bits left over and one "=".
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    if (symbols % 4 != 0 || padding > 2)
        return std::nullopt;
    // The padding must be what the leftover bits call for, and those bits zero.
    if ((padding == 1 && bits != 2) || (padding == 2 && bits != 4) || (padding == 0 && bits != 0))
        return std::nullopt;
    // The leftover bits must be zero: "TWF=" has F=5, whose low bits are 01, so it is refused even
    // though it would give the same bytes.
    if ((buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

std::optional<std::string> DecodeUrl(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A "%" needs two more characters after it; "%4" at the end of the text is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Pairs> ParsePaymentData(std::string_view data)
{
    Pairs pairs;
    if (data.empty())
        return pairs;
    // The data must be clean CP949 throughout and begin with a pair, so the find for "=" below
    // always succeeds.
    if (!IsCleanCp949(data) || !StartsPair(data, 0))
        return std::nullopt;
    size_t at = 0;
    while (at < data.size()) {
        size_t equals = data.find('=', at);
        std::string key(data.substr(at, equals - at));
        // The value ends at the next "&" that begins a pair of its own.
        size_t end = equals + 1;
        for (;;) {
            // A value may contain "&": "a=x&y&b=2" gives a="x&y" and b="2", because "y&" starts no
            // pair.
            end = data.find('&', end);
            if (end == std::string_view::npos || StartsPair(data, end + 1))
                break;
            ++end;
        }
        std::string value(data.substr(equals + 1, end == std::string_view::npos ? std::string_view::npos
                                                                                : end - equals - 1));
        // A key repeated with the same value collapses to one pair, and the first position is
        // kept.
        if (const std::string* earlier = FindValue(pairs, key)) {
            if (*earlier != value)
                return std::nullopt;   // a key twice with two values: which one would count?
        } else {
            pairs.emplace_back(std::move(key), std::move(value));
        }
        if (end == std::string_view::npos)
            break;
        // end + 1 is where StartsPair just found a pair, so the next key is well formed.
        at = end + 1;
    }
    return pairs;
}

const std::string* FindValue(const Pairs& pairs, std::string_view key)
{
    for (const auto& [k, v] : pairs)
        if (k == key)
            return &v;
    return nullptr;
}

bool IsDecimal(std::string_view text, size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // No leading zero except "0" itself: "05" is false.
    return text.size() == 1 || text[0] != '0';
}

std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string JsonString(std::string_view cp949)
{
    // A converter is opened on every call, so no iconv state is shared between threads.
    std::string utf8 = Cp949ToUtf8().Convert(cp949);
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace zan::server::approve
