#pragma once
// Which aliases the wallet can keep. An alias names a section of
// "userinfo.edf" and is listed as a value in its "LIST" section, so it must
// read back byte for byte through both: no brackets, no line breaks or other
// control bytes, no "^^" (the list reads it as a line feed), no blanks at
// either end and no enclosing quotes (both are dropped on reading), and no
// more bytes than a 260-byte read returns.

#include <string_view>

namespace zan::crypt::wallet {

constexpr int kWalletReadLimit = 260;  // bytes a wallet read returns, NUL included

enum class AliasProblem { None, Empty, TooLong, NotStorable };

AliasProblem CheckAlias(std::string_view alias);

// The message the alias dialog shows for a problem (empty for None).
const char* AliasProblemMessage(AliasProblem problem);

}  // namespace zan::crypt::wallet
