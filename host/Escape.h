#pragma once
// One text on one line: the escaping of zanpay's line formats.
//   "\\" backslash, "\t" TAB, "\n" line feed, "\r" carriage return,
//   "\xHH" any other control byte (0x00-0x1F, 0x7F), two hex digits.
// Unescape reads the same forms (hex digits in either case); any other
// backslash stands for itself, so "C:\dir" survives as it is typed.

#include <string>
#include <string_view>

namespace zan::host {

std::string Escape(std::string_view bytes);
std::string Unescape(std::string_view line);

}  // namespace zan::host
