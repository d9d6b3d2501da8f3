/*
 * Reads and updates the user-info profile file. Each alias has a section of seven buyer fields,
 * and the LIST section holds count, the aliases numbered 1 to count, and current. Values pass
 * through ToStoredForm and FromStoredForm so that line feeds survive as "^^", and every read is
 * capped at kWalletReadLimit bytes. SaveDetails makes a copy, applies all its writes to the copy
 * and then swaps it in, so the file changes in one step or not at all. WriteCurrent writes the
 * file in place.
 */
#include "crypt/wallet/UserInfoFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "crypt/wallet/AliasRule.h"
#include "crypt/wallet/WalletPlace.h"
#include "fx/Files.h"
#include "fx/Profile.h"

namespace zan::crypt::wallet {

const std::array<const char*, kBuyerFieldCount> kBuyerFieldKeys = {
    "buyername", "buyertel", "buyeremail", "recvname", "recvtel", "recvpost", "recvaddr",
};

namespace {
constexpr const char* kList = "LIST";

// The key names of a section, read through a buffer that grows until the
// whole list fits.
int keyCount(const char* section, const char* path)
{
    // The buffer starts at 4096 bytes and grows fourfold. The loop ends once the list fits, or at
    // 64 MiB with whatever the buffer holds.
    for (int size = 4096;; size *= 4) {
        std::string buffer(size_t(size), '\0');
        int n = fx::GetPrivateProfileString(section, nullptr, "", buffer.data(), size, path);
        // A result of size - 2 or more marks a list that was cut off, so a shorter result means
        // every key name fitted.
        if (n < size - 2 || size >= (1 << 26)) {
            int keys = 0;
            for (int i = 0; i < n; ++i)
                keys += buffer[size_t(i)] == '\0';
            return keys;
        }
    }
}
}  // namespace

CString ToStoredForm(const CString& value)
{
    CString out(value);
    // A value that itself contains "^^" reads back with line feeds in its place; the alias rule
    // keeps "^^" out of aliases.
    out.Replace("\n", "^^");
    return out;
}

CString FromStoredForm(const CString& stored)
{
    CString out(stored);
    out.Replace("^^", "\n");
    return out;
}

bool UserInfoFile::Readable() const { return ::access(m_path.c_str(), R_OK) == 0 && fx::FileExists(m_path.c_str()); }

CString UserInfoFile::read(const char* section, const char* key, const char* defaultValue) const
{
    return fx::ReadProfileString(section, key, defaultValue, m_path.c_str(), kWalletReadLimit);
}

int UserInfoFile::Count() const
{
    CString text = read(kList, "count", "0");
    int count = 0;
    auto [end, error] = std::from_chars(text.c_str(), text.c_str() + text.GetLength(), count);
    (void)end;
    // A missing, non-numeric, zero or negative count gives 0. "12abc" reads as 12, because
    // from_chars stops at the first non-digit.
    return (error == std::errc() && count > 0) ? count : 0;
}

std::vector<CString> UserInfoFile::ListEntries() const
{
    int count = Count();
    // The key total includes count and current, so it only caps the stated count. With count=5 and
    // just the keys count, current and 1, the loop reads three entries, and the last two come back
    // empty.
    if (count > 0)
        count = std::min(count, keyCount(kList, m_path.c_str()));
    std::vector<CString> entries;
    for (int i = 1; i <= count; ++i)
        entries.push_back(read(kList, std::to_string(i).c_str(), ""));
    return entries;
}

CString UserInfoFile::Current() const { return read(kList, "current", ""); }

std::optional<int> UserInfoFile::FindAlias(const CString& alias) const
{
    std::vector<CString> entries = ListEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == alias)
            return int(i + 1);
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].IsEmpty() && entries[i].CompareNoCase(alias) == 0)
            return int(i + 1);
    return std::nullopt;
}

CString UserInfoFile::ReadValue(const CString& alias, const char* key) const
{
    return FromStoredForm(read(alias, key, ""));
}

bool UserInfoFile::SaveDetails(const CString& alias, const BuyerValues& storedValues,
                               std::optional<int> listIndex) const
{
    // The whole save goes into a copy beside the file, which then replaces it.
    std::string staged = std::string(m_path.c_str()) + ".save." + std::to_string(::getpid());
    auto current = fx::ReadFile(m_path.c_str());
    // A file that does not exist starts the copy empty.
    if (!current && fx::FileExists(m_path.c_str()))
        return false;  // there but unreadable: never start it over empty
    // The copy is made with the wallet's own mode; the writes below keep it.
    if (!fx::WriteFileAtomically(staged.c_str(), current ? *current : std::string(), WalletFileMode(m_path)))
        return false;
    const char* path = staged.c_str();
    bool ok = true;
    for (int i = 0; ok && i < kBuyerFieldCount; ++i)
        ok = fx::WritePrivateProfileString(alias, kBuyerFieldKeys[size_t(i)], storedValues[size_t(i)], path);
    if (ok && !listIndex) {
        // Count() reads the original file, so a new alias follows the last counted entry: with
        // count=3 the alias becomes key 4 and count becomes 4.
        std::string index = std::to_string(Count() + 1);
        ok = fx::WritePrivateProfileString(kList, index.c_str(), alias, path) &&
             fx::WritePrivateProfileString(kList, "count", index.c_str(), path);
    }
    // current is rewritten on every save, whether the alias is new or not.
    ok = ok && fx::WritePrivateProfileString(kList, "current", alias, path);
    // A profile write adds the owner's write permission; put back a narrower mode.
    ok = ok && ::chmod(path, WalletFileMode(m_path)) == 0;
    if (!ok) {
        ::unlink(path);
        return false;
    }
    // This is the only step that touches m_path itself.
    return fx::ReplaceFile(path, m_path.c_str());
}

bool UserInfoFile::WriteCurrent(const CString& alias) const
{
    // This writes the file in place, with no copy as in SaveDetails.
    return fx::WritePrivateProfileString(kList, "current", alias, m_path.c_str());
}

}  // namespace zan::crypt::wallet
