#pragma once
// The rule a new Wallet Password must satisfy, checked on its bytes: at least
// one ASCII digit and one ASCII letter, fewer than four repeated bytes over
// the whole text, and no run of five bytes counting upwards.

#include <string_view>

namespace zan::crypt::wallet {

bool PasswordRuleHolds(std::string_view password);

// Whether every byte of `password` counts when the password is read as a key
// text, as the wallet reads it: only the Base64 alphabet (A-Z, a-z, 0-9, "+"
// and "/") does. The reader stops at "-", skips blanks, tabs and line breaks,
// takes "=" as the end of the key, and reads no key at all from any other
// byte (bytes of 0x80 and above included). A password with such a byte keys
// the wallet with less than itself, down to the all-zero key that "-" alone
// opens; a new password must not be one of these.
bool ReadsInFullAsKeyText(std::string_view password);

enum class NewPasswordVerdict {
    Accepted,
    LengthOrMismatch,  // not 4 to 20 bytes, or the confirmation differs
    RuleBroken,
    NotAKeyText,  // holds a byte that does not count in the key (see above)
};

// The checks of the password-setting dialog, in the order it applies them.
NewPasswordVerdict CheckNewPassword(std::string_view password, std::string_view confirmation);

}  // namespace zan::crypt::wallet
