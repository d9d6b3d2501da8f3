/*
 * Reads the [TRUSTED] section of a list file through the profile-string functions, turns each
 * value into a TrustPrefix with libcurl's URL parser, and matches URLs against those prefixes.
 * ReadTrustEntries is the one reader: ReadTrustList keeps its valid entries, and the add and
 * remove edits compare entries by their Text normal form, so differently written values naming the
 * same folder count as one. No state is kept between calls.
 */
#include "fx/TrustList.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/Profile.h"

namespace fx {

namespace {

constexpr char kSection[] = "TRUSTED";
// Longer prefixes are refused rather than read back cut, which would trust
// their parent folder.
constexpr size_t kMaxPrefixLength = 2048;
// GetPrivateProfileString copies at most size - 1 bytes, so a value answering 4095 bytes may have
// been cut; ReadTrustEntries marks it invalid.
constexpr int kValueBufferSize = 4096;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

std::string lowerAscii(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// False both when the part is absent and on any other libcurl error, so hasPart means present and
// readable.
bool getPart(CURLU* url, CURLUPart part, std::string& out, unsigned flags = 0)
{
    CurlText value;
    if (curl_url_get(url, part, &value.text, flags) != CURLUE_OK || !value.text)
        return false;
    out = value.text;
    return true;
}

bool hasPart(CURLU* url, CURLUPart part)
{
    std::string ignored;
    return getPart(url, part, ignored);
}

// The parts of a URL the way the transfer itself reads them: libcurl's own
// parser, dot segments resolved as libcurl resolves them before a request.
struct UrlParts {
    std::string scheme, host, path;
    int port = 0;
    bool userInfo = false, query = false, fragment = false;
};

bool splitUrl(std::string_view text, UrlParts& parts)
{
    Url url(curl_url());
    if (!url || text.find('\0') != std::string_view::npos)
        return false;
    const std::string copy(text);
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK)
        return false;
    std::string port;
    if (!getPart(url.get(), CURLUPART_SCHEME, parts.scheme) || !getPart(url.get(), CURLUPART_HOST, parts.host) ||
        !getPart(url.get(), CURLUPART_PORT, port, CURLU_DEFAULT_PORT) ||
        !getPart(url.get(), CURLUPART_PATH, parts.path))
        return false;
    parts.scheme = lowerAscii(parts.scheme);
    parts.host = lowerAscii(parts.host);
    parts.port = std::atoi(port.c_str());
    parts.userInfo = hasPart(url.get(), CURLUPART_USER) || hasPart(url.get(), CURLUPART_PASSWORD) ||
                     hasPart(url.get(), CURLUPART_OPTIONS);
    parts.query = hasPart(url.get(), CURLUPART_QUERY);
    parts.fragment = hasPart(url.get(), CURLUPART_FRAGMENT);
    if (hasPart(url.get(), CURLUPART_ZONEID))
        return false;
    return (parts.scheme == "http" || parts.scheme == "https") && !parts.host.empty() && parts.port > 0 &&
           parts.port <= 65535;
}

// Only `text` is lowered, so `part` must be given in lower case, as every caller does.
bool containsNoCase(std::string_view text, std::string_view part)
{
    return lowerAscii(std::string(text)).find(part) != std::string::npos;
}

// Paths a server might read as something else than the bytes say: dots and
// slashes spelled in percent form, backslashes.
bool hasDisguisedPath(std::string_view path)
{
    return path.find('\\') != std::string_view::npos || containsNoCase(path, "%2e") ||
           containsNoCase(path, "%2f") || containsNoCase(path, "%5c");
}

bool hasDotSegment(std::string_view rawText)
{
    // Before libcurl resolves them: a prefix is taken as written or not at all.
    const size_t schemeEnd = rawText.find("://");
    // Skips scheme and authority, so segments are counted from the first slash after "://"; no
    // slash at all means no path.
    std::string_view rest = schemeEnd == std::string_view::npos ? rawText : rawText.substr(schemeEnd + 3);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return false;
    rest = rest.substr(slash);
    size_t start = 0;
    // Stops at the first '?' or '#', which end the path. "/a/../b" yields "", "a", ".." and
    // answers true; "/a?q=/../" stops after "a" and answers false.
    while (start <= rest.size()) {
        size_t end = rest.find_first_of("/?#", start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view segment = rest.substr(start, end - start);
        if (segment == std::string_view(".") || segment == std::string_view(".."))
            return true;
        if (end == rest.size() || rest[end] != '/')
            break;
        start = end + 1;
    }
    return false;
}

bool underPrefix(const UrlParts& url, const TrustPrefix& prefix)
{
    if (url.scheme != prefix.scheme || url.host != prefix.host || url.port != prefix.port)
        return false;
    const std::string& folder = prefix.path;
    // The second test lets the folder match without its last slash: with folder "/app/", "/app"
    // and "/app/x" match, while "/application/x" fails both because "/app/" is not its beginning.
    return url.path.compare(0, folder.size(), folder) == 0 || url.path + "/" == folder;
}

}  // namespace

std::string TrustPrefix::Text() const
{
    return scheme + "://" + host + ":" + std::to_string(port) + path;
}

CString TrustListPath() { return WindowsDirectory() + "/ZANtrust.ini"; }

bool ParseTrustPrefix(std::string_view text, TrustPrefix& out, std::string& why)
{
    UrlParts parts;
    if (text.size() > kMaxPrefixLength) {
        why = "longer than " + std::to_string(kMaxPrefixLength) + " characters";
        return false;
    }
    // The scheme must be written out: text without "://" is refused before libcurl sees it.
    if (text.find("://") == std::string_view::npos || !splitUrl(text, parts)) {
        why = "not an http:// or https:// URL";
        return false;
    }
    if (parts.userInfo) {
        why = "a trusted prefix names no user or password";
        return false;
    }
    // A '?' or '#' anywhere in the raw text refuses the prefix, besides what libcurl parsed as
    // query or fragment.
    if (parts.query || parts.fragment || text.find_first_of("?#") != std::string_view::npos) {
        why = "a trusted prefix has no query (?) or fragment (#)";
        return false;
    }
    // Both run on the raw text because the path splitUrl answers has dot segments already
    // resolved: "/a/../b" would silently become "/b".
    if (hasDotSegment(text) || hasDisguisedPath(text)) {
        why = "a trusted prefix has no \".\" or \"..\" segments, no backslashes and no %2e, %2f or %5c";
        return false;
    }
    out.scheme = parts.scheme;
    out.host = parts.host;
    out.port = parts.port;
    out.path = parts.path.empty() ? "/" : parts.path;
    if (out.path.back() != '/')
        out.path += '/';
    return true;
}

bool IsLoopbackHost(std::string_view host)
{
    if (host == std::string_view("localhost"))
        return true;
    std::string bare(host);
    // Brackets around an IPv6 literal come off so inet_pton can read it; "localhost" matches only
    // in this exact lower-case spelling.
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, bare.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, bare.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool MaySupplyCode(const TrustPrefix& prefix)
{
    return prefix.scheme == "https" || (prefix.scheme == "http" && IsLoopbackHost(prefix.host));
}

std::vector<TrustEntry> ReadTrustEntries(const char* listPath)
{
    std::vector<TrustEntry> entries;
    std::vector<char> keys(65536);
    const int length = GetPrivateProfileString(kSection, nullptr, "", keys.data(), static_cast<int>(keys.size()),
                                               listPath);
    // Walks the NUL-ended key names until the answered length or an empty name, reading each key's
    // value on its own.
    for (const char* key = keys.data(); key < keys.data() + length && *key; key += std::string_view(key).size() + 1) {
        TrustEntry entry;
        entry.key = key;
        char value[kValueBufferSize];
        const int valueLength = GetPrivateProfileString(kSection, key, "", value, sizeof value, listPath);
        entry.value.assign(value, static_cast<size_t>(valueLength));
        std::string why;
        // A value that filled the buffer may have been cut: it trusts nothing.
        entry.valid = valueLength < kValueBufferSize - 1 && ParseTrustPrefix(entry.value, entry.prefix, why);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<TrustPrefix> ReadTrustList(const char* listPath)
{
    std::vector<TrustPrefix> list;
    for (auto& entry : ReadTrustEntries(listPath))
        if (entry.valid)
            list.push_back(std::move(entry.prefix));
    return list;
}

// Plain http to another machine answers PlainHttp before the list is looked at, so no entry can
// make it trusted; listed prefixes that may not supply code are skipped.
TrustVerdict CheckTrust(const char* url, const std::vector<TrustPrefix>& list)
{
    UrlParts parts;
    if (!url || !splitUrl(url, parts) || parts.userInfo || hasDisguisedPath(parts.path))
        return TrustVerdict::NotListed;
    if (parts.scheme == "http" && !IsLoopbackHost(parts.host))
        return TrustVerdict::PlainHttp;
    for (const TrustPrefix& prefix : list)
        if (MaySupplyCode(prefix) && underPrefix(parts, prefix))
            return TrustVerdict::Trusted;
    return TrustVerdict::NotListed;
}

TrustVerdict CheckTrust(const char* url)
{
    return CheckTrust(url, ReadTrustList(TrustListPath()));
}

TrustEdit AddTrustedPrefix(const TrustPrefix& prefix, const char* listPath)
{
    const std::string text = prefix.Text();
    std::set<std::string> keys;
    for (const TrustEntry& entry : ReadTrustEntries(listPath)) {
        if (entry.valid && entry.prefix.Text() == text)
            return TrustEdit::Unchanged;
        keys.insert(lowerAscii(entry.key));
    }
    int number = 1;
    while (keys.count(std::to_string(number)))
        ++number;
    // Only the write's answer tells whether the file could be written.
    CreateDirectories(DirectoryOf(listPath));
    return WritePrivateProfileString(kSection, std::to_string(number).c_str(), text.c_str(), listPath)
               ? TrustEdit::Changed
               : TrustEdit::CannotWrite;
}

// Removes every valid entry with the same Text, one key at a time; a failed write answers
// CannotWrite at once, and keys removed before it stay removed.
TrustEdit RemoveTrustedPrefix(const TrustPrefix& prefix, const char* listPath)
{
    const std::string text = prefix.Text();
    TrustEdit result = TrustEdit::Unchanged;
    for (const TrustEntry& entry : ReadTrustEntries(listPath)) {
        if (!entry.valid || entry.prefix.Text() != text)
            continue;
        if (!WritePrivateProfileString(kSection, entry.key.c_str(), nullptr, listPath))
            return TrustEdit::CannotWrite;
        result = TrustEdit::Changed;
    }
    return result;
}

}  // namespace fx
