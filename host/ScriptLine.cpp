/*
 * Splits one script line into a command number and two texts that are left escaped.
 * ParseScriptLine drops a trailing CR, skips blank and "#" lines, cuts the rest at TABs into at
 * most three fields and gives the first field to ParseCommandNumber.
 */
#include "host/ScriptLine.h"

#include "host/Escape.h"

namespace zan::host {

std::optional<uint32_t> ParseCommandNumber(const std::string& field)
{
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    if (i == field.size())
        return std::nullopt;
    uint32_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::nullopt;
        // Unsigned arithmetic wraps, which gives the modulo 2^32: "4294967297" is 1, "-1" is
        // 4294967295. Any non-digit, a blank included, or a lone sign gives nullopt.
        value = value * 10u + uint32_t(field[i] - '0');
    }
    return negative ? uint32_t(0u - value) : value;
}

namespace {

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

ScriptLine malformed(std::string why)
{
    ScriptLine line;
    line.kind = ScriptLine::Kind::Malformed;
    line.why = std::move(why);
    return line;
}

}  // namespace

ScriptLine ParseScriptLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();  // CRLF files: an escaped CR is written \r
    // isBlank catches the empty line first, so line[0] is in range.
    if (isBlank(line) || line[0] == '#')
        return {};
    std::string fields[3];
    size_t count = 0, start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // Checked before storing, so a fourth field is refused, even an empty one after a trailing
        // TAB.
        if (count == 3)
            return malformed("more than three fields (a TAB inside a text is written \\t)");
        fields[count++] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    auto command = ParseCommandNumber(fields[0]);
    if (!command)
        return malformed("the command is not a decimal integer: " + Escape(fields[0]));
    ScriptLine call;
    call.kind = ScriptLine::Kind::Call;
    call.command = *command;
    call.text1 = std::move(fields[1]);
    call.text2 = std::move(fields[2]);
    return call;
}

}  // namespace zan::host
