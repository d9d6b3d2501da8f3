/*
 * Parses settings text line by line into sections of key/value entries, failing at the first bad
 * line with its number. Lookups scan sections and entries in file order with case-blind
 * comparison, and ParseIni uses those same lookups to reject duplicates, so in a parsed IniFile
 * each name is unique and Find's first match is the only one.
 */
#include "server/IniFile.h"

#include "server/Files.h"

#include <cctype>

namespace zan::server {

namespace {

// Only blanks and tabs go at the front; at the end a carriage return too, so CRLF lines read like
// LF lines.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

IniParse Fail(size_t line, const std::string& why)
{
    return {std::nullopt, "line " + std::to_string(line) + ": " + why};
}

}  // namespace

// Compares byte by byte through std::tolower; the cast to unsigned char keeps bytes above 127 in
// its valid range.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::string> IniSection::Find(std::string_view key) const
{
    for (const auto& [k, v] : entries)
        if (EqualsIgnoringCase(k, key))
            return v;
    return std::nullopt;
}

const IniSection* IniFile::Section(std::string_view name) const
{
    for (const IniSection& s : sections)
        if (EqualsIgnoringCase(s.name, name))
            return &s;
    return nullptr;
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const
{
    if (const IniSection* s = Section(section))
        if (auto value = s->Find(key))
            return *value;
    return std::string(fallback);
}

IniParse ParseIni(std::string_view text)
{
    IniFile file;
    size_t lineNumber = 0;
    while (!text.empty()) {
        // Every line counts, blank and comment lines included, so the number matches the file's.
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return Fail(lineNumber, "a section line ends in \"]\"");
            // Brackets are cut and the name trimmed: "[ main ]" names section "main", while "[ ]"
            // fails.
            const std::string name(Trim(line.substr(1, line.size() - 2)));
            if (name.empty())
                return Fail(lineNumber, "a section needs a name");
            // Duplicate names are found case-blind, so "[Main]" after "[main]" fails.
            if (file.Section(name))
                return Fail(lineNumber, "section [" + name + "] is named twice");
            file.sections.push_back({name, {}});
            continue;
        }
        // The first "=" splits, so "url=a=b" is key "url" with value "a=b".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return Fail(lineNumber, "not a [section], key=value or comment line");
        if (file.sections.empty())
            return Fail(lineNumber, "key=value before any [section]");
        const std::string key(Trim(line.substr(0, eq)));
        if (key.empty())
            return Fail(lineNumber, "a key=value line needs a key");
        IniSection& section = file.sections.back();
        // Only the current section is searched; one key in two sections is allowed.
        if (section.Find(key))
            return Fail(lineNumber, "key " + key + " is named twice in [" + section.name + "]");
        section.entries.emplace_back(key, std::string(Trim(line.substr(eq + 1))));
    }
    return {std::move(file), {}};
}

std::optional<std::string> ReadSettingsText(const std::filesystem::path& file, std::string& error)
{
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text)
        error = file.string() + ": cannot be read";
    return text;
}

}  // namespace zan::server
