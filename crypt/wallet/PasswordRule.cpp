/*
 * Judges a new Wallet Password in three steps: its length and its match with the confirmation, the
 * content rule, and whether every byte is a Base64 key byte. CheckNewPassword reports the first
 * step that fails.
 */
#include "crypt/wallet/PasswordRule.h"

#include <algorithm>

namespace zan::crypt::wallet {

namespace {
constexpr size_t kMinLength = 4;
constexpr size_t kMaxLength = 20;
// Repeats are counted over the whole text: "aab1bb2cc" has three and passes, and one more equal
// pair fails it.
constexpr int kRepeatsAllowed = 3;  // the fourth repeat fails
// In "a1234" the steps 1→2, 2→3 and 3→4 make three, which passes; "a12345" reaches four and fails.
constexpr int kStepsAllowed = 3;    // a run of four ascending steps fails
}  // namespace

bool PasswordRuleHolds(std::string_view password)
{
    bool digit = false, letter = false;
    int repeats = 0, steps = 0;
    for (size_t i = 0; i < password.size(); ++i) {
        auto b = static_cast<unsigned char>(password[i]);
        digit = digit || (b >= '0' && b <= '9');
        letter = letter || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (i == 0)
            continue;
        auto prev = static_cast<unsigned char>(password[i - 1]);
        // Repeats add up over the whole text; ascending steps only in a run.
        if (b == prev && ++repeats > kRepeatsAllowed)
            return false;
        // prev + 1 is computed as an int, so 0xFF followed by 0x00 does not count as a step.
        steps = (b == prev + 1) ? steps + 1 : 0;
        if (steps > kStepsAllowed)
            return false;
    }
    // Digit and letter are only checked here, at the end, so a repeat or step failure is reported
    // first.
    return digit && letter;
}

bool ReadsInFullAsKeyText(std::string_view password)
{
    auto keyByte = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    return std::all_of(password.begin(), password.end(), keyByte);
}

NewPasswordVerdict CheckNewPassword(std::string_view password, std::string_view confirmation)
{
    auto lengthOk = [](std::string_view s) { return s.size() >= kMinLength && s.size() <= kMaxLength; };
    if (!lengthOk(password) || !lengthOk(confirmation) || password != confirmation)
        return NewPasswordVerdict::LengthOrMismatch;
    // By this point the confirmation equals the password, so its check gives the same result.
    if (!PasswordRuleHolds(password) || !PasswordRuleHolds(confirmation))
        return NewPasswordVerdict::RuleBroken;
    if (!ReadsInFullAsKeyText(password))
        return NewPasswordVerdict::NotAKeyText;
    return NewPasswordVerdict::Accepted;
}

}  // namespace zan::crypt::wallet
