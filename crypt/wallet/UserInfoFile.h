#pragma once
// "userinfo.edf": the stored details, a profile-string file. Section "LIST"
// holds "count", the aliases as "1".."count" in the order first saved, and
// "current" (the alias last saved or loaded); each alias has a section of its
// own with one encrypted value per buyer field, its line feeds written as
// "^^" so that the value stays on one line.

#include <array>
#include <optional>
#include <vector>

#include "fx/CString.h"

namespace zan::crypt::wallet {

constexpr int kBuyerFieldCount = 7;
// The keys of BuyerInfo's texts after the alias, in field order.
extern const std::array<const char*, kBuyerFieldCount> kBuyerFieldKeys;

using BuyerValues = std::array<CString, kBuyerFieldCount>;

// "^^" stands for a line feed in a stored value.
CString ToStoredForm(const CString& value);
CString FromStoredForm(const CString& stored);

class UserInfoFile {
public:
    explicit UserInfoFile(CString path) : m_path(std::move(path)) {}

    const CString& Path() const { return m_path; }
    bool Readable() const;

    // "count" of "LIST" as a decimal number; missing or not a number gives 0.
    int Count() const;
    // Entries "1" to "count" as stored (an entry may be empty). A count larger
    // than the entries the section holds reads no further than they go.
    std::vector<CString> ListEntries() const;
    CString Current() const;

    // The list index (1-based) of `alias`. Section names match ignoring letter
    // case, so an alias differing only in case names the same details: an
    // exact entry is preferred, else the first entry equal ignoring case.
    std::optional<int> FindAlias(const CString& alias) const;

    // A stored value of an alias, through the 260-byte read, "^^" already
    // turned back into line feeds; empty when missing.
    CString ReadValue(const CString& alias, const char* key) const;

    // Writes the alias's values, its list entry (when `listIndex` is empty:
    // a new entry after the last) and "current" in one replacement of the
    // file, so a crash leaves the file as it was before or after the save.
    bool SaveDetails(const CString& alias, const BuyerValues& storedValues, std::optional<int> listIndex) const;
    bool WriteCurrent(const CString& alias) const;

private:
    CString read(const char* section, const char* key, const char* defaultValue) const;
    CString m_path;
};

}  // namespace zan::crypt::wallet
