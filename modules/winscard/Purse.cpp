/*
 * Reads, writes and creates the purse file. ParsePurse splits the text into trimmed key=value
 * lines, then checks that the four keys each appear once and that their values fit; FormatPurse
 * writes the same layout back. LoadOrCreatePurse parses an existing file or stores the demo purse
 * when there is none, and StorePurse writes through an atomic replace.
 */
#include "modules/winscard/Purse.h"

#include <charconv>
#include <map>

#include "fx/Files.h"
#include "fx/MachineRoot.h"

namespace zan::purse {

namespace {

std::optional<uint32_t> parseCount(std::string_view text)
{
    // At most ten digits keeps the value within uint64_t, so the range check can then reject,
    // e.g., "4294967296" as one past UINT32_MAX; signs and spaces fail the digit test.
    if (text.empty() || text.size() > 10 || !IsDigits(text, text.size()))
        return std::nullopt;
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > UINT32_MAX)
        return std::nullopt;
    return uint32_t(value);
}

std::string_view trimmed(std::string_view line)
{
    // Dropping a trailing '\r' lets files with CRLF line ends read the same.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

}  // namespace

Purse DemoPurse() { return Purse{"8201000012345678", 50000, 0, "1234"}; }

bool IsDigits(std::string_view text, size_t length)
{
    if (text.size() != length)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<Purse> ParsePurse(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> values;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The '#' test runs after trimming, so an indented comment is skipped, but "id=1#x" is a
        // value and fails the digit check.
        if (line.empty() || line.front() == '#')
            continue;
        size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        std::string key(trimmed(line.substr(0, equals)));
        if (key != "id" && key != "balance" && key != "counter" && key != "pin")
            return std::nullopt;
        if (!values.emplace(key, std::string(trimmed(line.substr(equals + 1)))).second)
            return std::nullopt;  // a key twice: which one is the card's?
    }
    // Unknown keys and repeats are already refused, so four entries means each key was there
    // exactly once.
    if (values.size() != 4)
        return std::nullopt;
    Purse purse;
    purse.id = values["id"];
    purse.pin = values["pin"];
    auto balance = parseCount(values["balance"]);
    auto counter = parseCount(values["counter"]);
    if (!IsDigits(purse.id, kIdLength) || !IsDigits(purse.pin, kPinLength) || !balance || !counter)
        return std::nullopt;
    purse.balance = *balance;
    purse.counter = *counter;
    return purse;
}

std::string FormatPurse(const Purse& purse)
{
    return "# electronic purse of the smart-card simulation\n"
           "id=" + purse.id + "\n"
           "balance=" + std::to_string(purse.balance) + "\n"
           "counter=" + std::to_string(purse.counter) + "\n"
           "pin=" + purse.pin + "\n";
}

std::string PurseFilePath() { return (fx::WindowsDirectory() + "/mondex-purse.ini").str(); }

std::optional<Purse> LoadOrCreatePurse(const std::string& path)
{
    if (auto text = fx::ReadFile(path.c_str()))
        return ParsePurse(*text);
    // Reading failed but the file is there: report a damaged card instead of replacing it with the
    // demo purse.
    if (fx::FileExists(path.c_str()))
        return std::nullopt;  // there but unreadable: leave it alone
    Purse purse = DemoPurse();
    // Failure here is not checked; StorePurse failing afterwards is what reports it.
    fx::CreateDirectories(fx::DirectoryOf(path.c_str()).c_str());
    if (!StorePurse(path, purse))
        return std::nullopt;
    return purse;
}

bool StorePurse(const std::string& path, const Purse& purse)
{
    return fx::WriteFileAtomically(path.c_str(), FormatPurse(purse), 0600);
}

}  // namespace zan::purse
