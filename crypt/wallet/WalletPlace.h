#pragma once
// Where one owner's wallet lives: a folder per owner below the Windows
// directory, holding the password check file and the two profile files.
// The folder and every file in it are the owner's alone: no other local user
// may read what is stored, nor list it.

#include <optional>

#include "fx/CString.h"

namespace zan::crypt::wallet {

constexpr unsigned kWalletFolderMode = 0700;
constexpr unsigned kWalletFileMode = 0600;

// The permissions a wallet file written at `path` gets: the owner's read and
// write, narrowed further when the owner narrowed the file as it is now, and
// never anything for group or others.
unsigned WalletFileMode(const CString& path);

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
// level cannot be created. The owner's folder is made (or, when older and
// wider, narrowed to) owner-only; the levels above it are shared by owners.
std::optional<WalletPlace> PrepareWalletPlace(const CString& owner);

}  // namespace zan::crypt::wallet
