#pragma once
// Conversions between the client's code page 949 and the UTF-8 of the
// server's own files and pages.

#include <optional>
#include <string>
#include <string_view>

namespace zan::server {

// Nothing when `text` is not valid in the source character set or has a
// character the target lacks.
std::optional<std::string> Cp949ToUtf8(std::string_view text);
std::optional<std::string> Utf8ToCp949(std::string_view text);

}  // namespace zan::server
