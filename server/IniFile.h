#pragma once
// The server's settings files (services.ini, merchants.ini): "[section]"
// lines, "key=value" lines, blank lines and lines starting with ";" or "#".
// Section and key names compare without regard to case; values are kept as
// written, blanks around the "=" and at the line's ends removed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zan::server {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // in file order

    // The value of the first entry named `key`, nothing when absent.
    std::optional<std::string> Find(std::string_view key) const;
};

struct IniFile {
    std::vector<IniSection> sections;  // in file order

    const IniSection* Section(std::string_view name) const;
    // The value of `key` in `section`, `fallback` when either is absent.
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback) const;
};

struct IniParse {
    std::optional<IniFile> file;  // nothing when the text is not such a file
    std::string error;            // "line N: why" then
};

// A key line before any section, a line that is none of the kinds above, a
// section named twice or a key named twice in one section is an error.
IniParse ParseIni(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The whole text of a settings file; nothing, and "<file>: cannot be read"
// in `error`, when it cannot be read.
std::optional<std::string> ReadSettingsText(const std::filesystem::path& file, std::string& error);

// A settings file read and parsed by `Settings::Parse(text, error)`; a
// parse error is told with the file's name in front.
template <typename Settings>
std::optional<Settings> LoadSettingsFile(const std::filesystem::path& file, std::string& error)
{
    std::optional<std::string> text = ReadSettingsText(file, error);
    if (!text)
        return std::nullopt;
    std::optional<Settings> settings = Settings::Parse(*text, error);
    if (!settings)
        error = file.string() + ": " + error;
    return settings;
}

}  // namespace zan::server
