#pragma once
// Where one owner's wallet lives: a folder per owner below the Windows
// directory, holding the password check file and the two profile files.

#include <optional>

#include "fx/CString.h"

namespace zan::wallet {

struct WalletPlace {
    CString directory;          // <windows>/Application Data/VELMOR/User/<owner>
    CString passwordCheckPath;  // <directory>/<owner>.rnd
    CString payInfoPath;        // <directory>/payinfo.edf (named, never used)
    CString userInfoPath;       // <directory>/userinfo.edf
};

// The owner name as the wallet uses it: the login user, cut to what a
// 260-byte read returns; empty gives "DefaultUser".
CString WalletOwner();

// Forms the paths and creates every missing folder level; nothing when a
// level cannot be created.
std::optional<WalletPlace> PrepareWalletPlace(const CString& owner);

}  // namespace zan::wallet
