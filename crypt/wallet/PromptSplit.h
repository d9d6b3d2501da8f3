#pragma once
// The password-setting dialog shows a replacement prompt on two lines: the
// first 22 bytes after the owner's name, the rest on the line below.

#include <utility>

#include "fx/CString.h"

namespace zan::crypt::wallet {

constexpr int kPromptFirstLineBytes = 22;

// Splits after 22 bytes, or one byte earlier when the 22nd byte would be the
// first half of a double-byte character, so neither line shows half a letter.
std::pair<CString, CString> SplitPrompt(const CString& prompt);

}  // namespace zan::crypt::wallet
