/*
 * Splits a form body on "&", then each part on its first "=", decoding both sides with the
 * approval codec's URL decoder; FormParts keeps every pair in order, ParseForm builds a map from
 * them and refuses repeated keys.
 */
#include "server/FormFields.h"

#include "server/approve/Codec.h"

namespace zan::server {

std::optional<std::vector<std::pair<std::string, std::string>>> FormParts(std::string_view body)
{
    std::vector<std::pair<std::string, std::string>> parts;
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view part = body.substr(0, amp);
        // The last part has no "&" after it. Example: "a=1&&b=2" gives "a=1", "", "b=2", the empty
        // one skipped.
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (part.empty())
            continue;
        // Only the first "=" splits: "k=a=b" gives key "k", value "a=b".
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos || eq == 0)
            return std::nullopt;
        // One decoder for every form the server reads: the approval's.
        auto key = approve::DecodeUrl(part.substr(0, eq));
        auto value = approve::DecodeUrl(part.substr(eq + 1));
        if (!key || !value)
            return std::nullopt;
        parts.emplace_back(std::move(*key), std::move(*value));
    }
    return parts;
}

std::optional<FormFields> ParseForm(std::string_view body)
{
    auto parts = FormParts(body);
    if (!parts)
        return std::nullopt;
    FormFields fields;
    // emplace reports false for a key already present, which fails the whole form.
    for (auto& [key, value] : *parts)
        if (!fields.emplace(std::move(key), std::move(value)).second)
            return std::nullopt;
    return fields;
}

}  // namespace zan::server
