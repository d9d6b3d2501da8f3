#include <gtest/gtest.h>

#include <string>

#include "crypt/wallet/PasswordRule.h"

using zan::wallet::CheckNewPassword;
using zan::wallet::NewPasswordVerdict;

namespace {
struct Case {
    const char* password;
    const char* confirmation;  // nullptr: the same as the password
    NewPasswordVerdict verdict;
    const char* why;
};

constexpr auto Ok = NewPasswordVerdict::Accepted;
constexpr auto Length = NewPasswordVerdict::LengthOrMismatch;
constexpr auto Rule = NewPasswordVerdict::RuleBroken;

const Case kCases[] = {
    {"kq7z", nullptr, Ok, "four bytes, three letters and a digit"},
    {"kqxz", nullptr, Rule, "letters without a digit"},
    {"4821", nullptr, Rule, "digits without a letter"},
    {"k7z", nullptr, Length, "three bytes"},
    {"", nullptr, Length, "empty"},
    {"a1b2c3d4e5f6g7h8i9j0", nullptr, Ok, "twenty bytes"},
    {"a1b2c3d4e5f6g7h8i9j0k", nullptr, Length, "twenty-one bytes"},
    {"Kq7z", "kq7z", Length, "confirmation differs in the case of one letter"},
    {"kq7z", "kq7", Length, "confirmation shorter"},
    {"kq7z", "", Length, "no confirmation"},
    {"a12345", nullptr, Rule, "a letter and five digits counting up"},
    {"a1234", nullptr, Ok, "a letter and four digits counting up"},
    {"abcd1x", nullptr, Ok, "four letters in order, then a digit"},
    {"abcde1", nullptr, Rule, "five letters in order"},
    {"abcdXabcd1", nullptr, Ok, "a break in the order starts the run again"},
    {"aaaa1", nullptr, Ok, "four equal letters: three repeats"},
    {"aaaaa1", nullptr, Rule, "five equal letters: four repeats"},
    {"aabbccdd1", nullptr, Rule, "four doubled letters: repeats add up"},
    {"aabbcc1", nullptr, Ok, "three doubled letters"},
    {"11a11b11", nullptr, Ok, "three repeats spread out"},
    {"11a11b11c11", nullptr, Rule, "a fourth repeat anywhere fails"},
    {"한글a1", nullptr, Ok, "Korean bytes are allowed and count as neither"},
    {"한글12", nullptr, Rule, "Korean letters are not ASCII letters"},
    {"a1\x7f\x80\x81\x82\x83", nullptr, Rule, "counting up across 0x7F is still a run"},
};
}  // namespace

TEST(PasswordRule, TableOfCases)
{
    for (const Case& c : kCases) {
        std::string confirmation = c.confirmation ? c.confirmation : c.password;
        EXPECT_EQ(CheckNewPassword(c.password, confirmation), c.verdict) << c.why << ": " << c.password;
    }
}
