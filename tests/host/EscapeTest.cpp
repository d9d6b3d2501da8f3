/*
 * Checks Escape and Unescape against byte strings: Escape writes backslashes, tab, newline,
 * carriage return and other control bytes as backslash sequences with uppercase hex, and leaves
 * bytes above 0x7F as they are. Unescape undoes this and leaves any backslash that starts no valid
 * sequence as a literal character.
 */
#include <gtest/gtest.h>

#include "host/Escape.h"

using zan::host::Escape;
using zan::host::Unescape;

namespace {

TEST(Escape, ControlBytesAndBackslashes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"a\\b", "a\\\\b"},
        {"tab\there", "tab\\there"},
        {"two\nlines\r", "two\\nlines\\r"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
        {"\xb1\xe8\xea\xb9\x80", "\xb1\xe8\xea\xb9\x80"},  // bytes above 0x7F are text
    };
    // Each pair is checked in both directions, so every case is also a round trip.
    for (const auto& [bytes, escaped] : cases) {
        EXPECT_EQ(Escape(bytes), escaped);
        EXPECT_EQ(Unescape(escaped), bytes);
    }
}

TEST(Unescape, AnyOtherBackslashStandsForItself)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\dir\\file", "C:\\dir\\file"},
        {"end\\", "end\\"},
        {"\\x4g", "\\x4g"},
        {"\\x4", "\\x4"},
        {"\\X41", "\\X41"},
        {"\\x41\\x6a\\x6A", "Ajj"},
        {"\\\\t", "\\t"},
        {"\\\\\\t", "\\\t"},
    };
    for (const auto& [line, bytes] : cases)
        EXPECT_EQ(Unescape(line), bytes) << line;
}

}  // namespace
