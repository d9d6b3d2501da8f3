#pragma once
// The rule a new Wallet Password must satisfy, checked on its bytes: at least
// one ASCII digit and one ASCII letter, fewer than four repeated bytes over
// the whole text, and no run of five bytes counting upwards.

#include <string_view>

namespace zan::wallet {

bool PasswordRuleHolds(std::string_view password);

enum class NewPasswordVerdict {
    Accepted,
    LengthOrMismatch,  // not 4 to 20 bytes, or the confirmation differs
    RuleBroken,
};

// The checks of the password-setting dialog, in the order it applies them.
NewPasswordVerdict CheckNewPassword(std::string_view password, std::string_view confirmation);

}  // namespace zan::wallet
