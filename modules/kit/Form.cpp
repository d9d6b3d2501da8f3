/*
 * Builds and parses key=value texts. Payment data is joined raw with "&", and form bodies
 * percent-encode keys and values. Service replies are read one pair a line, and a URL is cut down
 * to its origin. The writers keep field order, and the parsers skip malformed parts instead of
 * failing.
 */
#include "modules/kit/Form.h"

namespace zan::modkit {

std::string JoinPaymentData(const Fields& fields)
{
    std::string text;
    for (const auto& [key, value] : fields) {
        // The separator goes only between pairs, so an empty field list gives an empty text.
        if (!text.empty())
            text += '&';
        text += key;
        text += '=';
        text += value;
    }
    return text;
}

Fields SplitPaymentData(std::string_view data)
{
    Fields fields;
    while (!data.empty()) {
        size_t end = data.find('&');
        std::string_view part = data.substr(0, end);
        // Without a further "&" this part is the last one. A trailing "&" leaves empty data, so
        // the loop ends without a phantom field.
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
        size_t equals = part.find('=');
        // "a=1&&b=2=3" gives {a,"1"} and {b,"2=3"}; the empty middle part has no "=" and is
        // skipped.
        if (equals == std::string_view::npos || equals == 0)
            continue;
        // A repeated key gives a second pair, in order.
        fields.emplace_back(std::string(part.substr(0, equals)), std::string(part.substr(equals + 1)));
    }
    return fields;
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Casting to unsigned char keeps bytes from 0x80 up positive, so the shift and mask index
        // the hex table correctly.
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                     byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // A space, byte 0x20, becomes "%20".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string FormBody(const Fields& fields)
{
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty())
            body += '&';
        body += PercentEncode(key);
        body += '=';
        body += PercentEncode(value);
    }
    return body;
}

std::map<std::string, std::string> ParseReplyLines(std::string_view reply)
{
    std::map<std::string, std::string> values;
    while (!reply.empty()) {
        size_t end = reply.find('\n');
        std::string_view line = reply.substr(0, end);
        reply = end == std::string_view::npos ? std::string_view() : reply.substr(end + 1);
        // Dropping the carriage return lets "\r\n" replies parse the same as "\n" ones.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        // map::emplace leaves an existing key untouched, which is how a repeated key keeps its
        // first value.
        values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return values;
}

std::optional<std::string> ServiceOrigin(std::string_view url)
{
    // A scheme separator at position 0, as in "://host", has no scheme and gives nothing.
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0)
        return std::nullopt;
    size_t hostStart = scheme + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string_view::npos)
        hostEnd = url.size();
    if (hostEnd == hostStart)
        return std::nullopt;
    return std::string(url.substr(0, hostEnd));
}

}  // namespace zan::modkit
