#include "fx/Profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "fx/Files.h"

namespace fx {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A lead byte of code page 949: it and the byte after it are one character.
bool isLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE; }

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Names match ignoring the case of single-byte letters only: a double-byte
// character is compared whole, so its second byte (which may fall in the
// letter range) never has its case folded.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (isLeadByte(a[i]) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// One file, split into lines; the line texts are kept byte for byte.
struct ProfileFile {
    std::vector<std::string> lines;

    // The lines of the file; a missing file has none. Null when the file is
    // there but cannot be read: a writer must then leave it alone rather
    // than replace it with only its own entry.
    static std::optional<ProfileFile> load(const char* path)
    {
        ProfileFile f;
        auto bytes = ReadFile(path);
        if (!bytes) {
            struct stat st;
            if (::stat(path, &st) != 0 && errno == ENOENT)
                return f;
            return std::nullopt;
        }
        std::string_view all(*bytes);
        while (!all.empty()) {
            size_t nl = all.find('\n');
            std::string_view line = all.substr(0, nl);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            f.lines.emplace_back(line);
            all.remove_prefix(nl == std::string_view::npos ? all.size() : nl + 1);
        }
        return f;
    }

    // For readers: an unreadable file reads as an empty one.
    static ProfileFile loadForReading(const char* path) { return load(path).value_or(ProfileFile{}); }

    bool save(const char* path) const
    {
        std::string out;
        for (const auto& l : lines) {
            out += l;
            out += '\n';
        }
        return WriteFileAtomically(path, out);
    }

    static std::optional<std::string_view> sectionName(std::string_view line)
    {
        std::string_view t = trim(line);
        if (t.size() < 2 || t.front() != '[')
            return std::nullopt;
        size_t close = t.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return trim(t.substr(1, close - 1));
    }

    static std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line)
    {
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        return std::pair{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
    }

    // Index of the section header line, or npos.
    size_t findSection(std::string_view section) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (auto name = sectionName(lines[i]); name && sameName(*name, section))
                return i;
        return std::string::npos;
    }

    // One past the last line of the section whose header is at `header`.
    size_t sectionEnd(size_t header) const
    {
        size_t i = header + 1;
        while (i < lines.size() && !sectionName(lines[i]))
            ++i;
        return i;
    }

    size_t findKey(size_t header, std::string_view key) const
    {
        for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
            if (auto kv = keyValue(lines[i]); kv && sameName(kv->first, key))
                return i;
        return std::string::npos;
    }
};

// Drops one pair of matching quotes around a value, as the platform does.
std::string_view unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int copyValue(std::string_view value, char* buffer, int size)
{
    size_t n = std::min(value.size(), size_t(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
    return int(n);
}

int copyList(const std::vector<std::string_view>& names, char* buffer, int size)
{
    if (size < 2) {
        if (size == 1)
            buffer[0] = 0;
        return 0;
    }
    size_t pos = 0, room = size_t(size) - 1;  // the final NUL always fits
    for (auto name : names) {
        if (pos + name.size() + 1 > room) {
            size_t n = room > pos + 1 ? room - pos - 1 : 0;
            std::memcpy(buffer + pos, name.data(), n);
            pos += n;
            buffer[pos] = 0;
            buffer[pos + 1 <= room ? pos + 1 : room] = 0;
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return int(pos == 0 ? 0 : pos);
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* path)
{
    if (!buffer || size <= 0)
        return 0;
    ProfileFile file = ProfileFile::loadForReading(path);
    if (!section) {
        std::vector<std::string_view> names;
        for (const auto& l : file.lines)
            if (auto name = ProfileFile::sectionName(l))
                names.push_back(*name);
        return copyList(names, buffer, size);
    }
    // Names are found without the blanks around them, as they are stored.
    size_t header = file.findSection(trim(section));
    if (!key) {
        std::vector<std::string_view> keys;
        if (header != std::string::npos)
            for (size_t i = header + 1, end = file.sectionEnd(header); i < end; ++i)
                if (auto kv = ProfileFile::keyValue(file.lines[i]))
                    keys.push_back(kv->first);
        return copyList(keys, buffer, size);
    }
    if (header != std::string::npos) {
        size_t line = file.findKey(header, trim(key));
        if (line != std::string::npos)
            return copyValue(unquote(ProfileFile::keyValue(file.lines[line])->second), buffer, size);
    }
    std::string_view def(defaultValue ? defaultValue : "");
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    return copyValue(def, buffer, size);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path)
{
    if (!section || !path)
        return false;
    std::optional<ProfileFile> loaded = ProfileFile::load(path);
    if (!loaded)
        return false;
    ProfileFile& file = *loaded;
    // Names are stored without the blanks around them, so that a reader
    // finds them and a second write replaces the first.
    const std::string_view sectionName = trim(section);
    size_t header = file.findSection(sectionName);
    if (!key) {
        if (header == std::string::npos)
            return true;
        file.lines.erase(file.lines.begin() + long(header), file.lines.begin() + long(file.sectionEnd(header)));
        return file.save(path);
    }
    if (header == std::string::npos) {
        if (!value)
            return true;
        file.lines.push_back("[" + std::string(sectionName) + "]");
        header = file.lines.size() - 1;
    }
    const std::string_view keyName = trim(key);
    size_t line = file.findKey(header, keyName);
    if (!value) {
        if (line == std::string::npos)
            return true;
        file.lines.erase(file.lines.begin() + long(line));
    } else {
        std::string text = std::string(keyName) + "=" + value;
        if (line != std::string::npos) {
            file.lines[line] = text;
        } else {
            // After the section's last key, before any blank lines that end it.
            size_t at = file.sectionEnd(header);
            while (at > header + 1 && trim(file.lines[at - 1]).empty())
                --at;
            file.lines.insert(file.lines.begin() + long(at), text);
        }
    }
    return file.save(path);
}

CString ReadProfileString(const char* section, const char* key, const char* defaultValue, const char* path,
                          int size)
{
    CString out;
    char* buf = out.GetBuffer(size);
    GetPrivateProfileString(section, key, defaultValue, buf, size, path);
    out.ReleaseBuffer();
    return out;
}

std::vector<CString> ProfileSectionNames(const char* path)
{
    std::vector<CString> names;
    for (const auto& l : ProfileFile::loadForReading(path).lines)
        if (auto name = ProfileFile::sectionName(l))
            names.emplace_back(name->data(), name->size());
    return names;
}

}  // namespace fx
