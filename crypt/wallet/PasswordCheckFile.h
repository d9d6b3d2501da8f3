#pragma once
// The password check file: one line, the wallet key text behind a marker,
// encrypted under the Wallet Password. Whoever can decrypt it to the marker
// knows the password and gets the wallet key text.
//
// The file is only ever replaced whole (written beside, then renamed), so a
// crash or a full disk leaves the old line or the new one, never a part.

#include <optional>

#include "fx/CString.h"

namespace zan::crypt::wallet {

constexpr const char* kPasswordMarker = "ZANvel_40";
constexpr int kMarkerLength = 9;
constexpr int kCheckLineBuffer = 512;  // the first line is read through this many bytes

// The first line (with its line feed, at most 511 bytes); nothing when the
// file cannot be read.
std::optional<CString> ReadPasswordCheckLine(const CString& path);

enum class CreateResult { Created, AlreadyExists, Failed };

// Makes a new password check file holding `line`, unless one exists: a wallet
// another process created meanwhile is never replaced by a second one.
CreateResult CreatePasswordCheckFile(const CString& path, const CString& line);

// Replaces the line of an existing wallet (a password change).
bool ReplacePasswordCheckFile(const CString& path, const CString& line);

}  // namespace zan::crypt::wallet
