#pragma once
// One line of `zanpay script`: <command><TAB><text1><TAB><text2>. Blank lines
// and lines starting with "#" are skipped; a trailing CR (a CRLF file) is
// dropped; missing texts are empty; the command is a decimal integer of any
// length with an optional sign, taken modulo 2^32.

#include <cstdint>
#include <optional>
#include <string>

namespace zan::host {

struct ScriptLine {
    enum class Kind { Skip, Call, Malformed };
    Kind kind = Kind::Skip;
    uint32_t command = 0;
    std::string text1, text2;  // as written: still escaped
    std::string why;           // Malformed: what is wrong, for the "error:" line
};

ScriptLine ParseScriptLine(std::string line);
std::optional<uint32_t> ParseCommandNumber(const std::string& field);

}  // namespace zan::host
