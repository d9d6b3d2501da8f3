#pragma once
// Conversion between the system's code page 949 bytes and UTF-8, for the
// edges only: widgets and the host's terminal and files. Bytes that do not
// convert are kept as U+FFFD (to UTF-8) or "?" (to CP949), never dropped silently.

#include <string>
#include <string_view>

#include "fx/Export.h"

namespace fx {

FX_API std::string Cp949ToUtf8(std::string_view cp949);
FX_API std::string Utf8ToCp949(std::string_view utf8);

}  // namespace fx
