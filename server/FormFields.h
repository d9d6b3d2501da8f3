#pragma once
// A form body as the client posts it: "k=v&k=v", each part percent-encoded
// ("+" for a blank), values in code page 949 bytes.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zan::server {

using FormFields = std::map<std::string, std::string>;

// Nothing when a "%" is not followed by two hex digits, a part has no "="
// or an empty key, or a key comes twice: the server never guesses which of
// two values the sender meant. Empty parts ("a=1&&b=2", a final "&") are
// skipped.
std::optional<FormFields> ParseForm(std::string_view body);

// Every "key=value" part of a form body, decoded, in order and repeated
// keys kept. Nothing when a "%" is not followed by two hex digits or a part
// has no "=" or an empty key; empty parts are skipped.
std::optional<std::vector<std::pair<std::string, std::string>>> FormParts(std::string_view body);

}  // namespace zan::server
