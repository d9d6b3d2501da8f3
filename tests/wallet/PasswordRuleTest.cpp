/*
 * Checks the new-password check against a table of passwords and confirmations, each with the
 * verdict it must get. It then checks that the key-text test accepts exactly the texts the Base64
 * decoder turns into six bytes. The table test passes each row through CheckNewPassword, using the
 * password as its own confirmation when none is given. The second test puts every byte value at
 * every position of an eight-character frame and compares ReadsInFullAsKeyText with the decoder,
 * case by case.
 */
#include <gtest/gtest.h>

#include <string>

#include "crypt/cipher/Toolkit.h"
#include "crypt/wallet/PasswordRule.h"

using zan::crypt::wallet::CheckNewPassword;
using zan::crypt::wallet::NewPasswordVerdict;

namespace {
// One row of the table; `why` is printed with the password when the verdict differs, so a failure
// names its case.
struct Case {
    const char* password;
    const char* confirmation;  // nullptr: the same as the password
    NewPasswordVerdict verdict;
    const char* why;
};

// Short names for the four verdicts keep each row on one line. A confirmation that differs gets
// LengthOrMismatch too, as the "Kq7z" and "kq7" rows show.
constexpr auto Ok = NewPasswordVerdict::Accepted;
constexpr auto Length = NewPasswordVerdict::LengthOrMismatch;
constexpr auto Rule = NewPasswordVerdict::RuleBroken;
constexpr auto NotKey = NewPasswordVerdict::NotAKeyText;

// The last rows fix the order of the checks: length and match come first, then the letter, digit
// and run rule, then the key text. A password failing several checks gets the earliest verdict, so
// "ab-c-", which is no key text either, still gets RuleBroken.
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
    {"한글a1", nullptr, NotKey, "Korean bytes pass the rule but are no key text"},
    {"한글12", nullptr, Rule, "Korean letters are not ASCII letters"},
    {"a1\x7f\x80\x81\x82\x83", nullptr, Rule, "counting up across 0x7F is still a run"},
    // Passwords the rule lets through but whose key would be weaker than
    // they are: the key text stops at "-", skips blanks, ends at "=".
    {"ab-c12", nullptr, NotKey, "\"-\" inside: no key bytes at all"},
    {"-9z8y7", nullptr, NotKey, "\"-\" first"},
    {"-abc12", nullptr, NotKey, "\"-\" first, then a whole group"},
    {"kq7z9w-", nullptr, NotKey, "\"-\" last"},
    {"kq7z 9w", nullptr, NotKey, "a blank is skipped"},
    {"kq7z\t9w", nullptr, NotKey, "a tab is skipped"},
    {"kq7=z9w1", nullptr, NotKey, "\"=\" ends the key"},
    {"kq7z9w==", nullptr, NotKey, "\"=\" as padding"},
    {"kq7z!", nullptr, NotKey, "a sign the key text does not know"},
    {"kq7z.9w", nullptr, NotKey, "a dot"},
    {"k-q7", "k-q7", NotKey, "four bytes, all checked before the key"},
    {"kq+7z/9w", nullptr, Ok, "\"+\" and \"/\" belong to the key text"},
    {"Zz09+/aB", nullptr, Ok, "every kind of key byte"},
    // The length and the rule are told first, as before.
    {"-", nullptr, Length, "\"-\" alone is too short"},
    {"ab-c-", nullptr, Rule, "no digit: the rule's message"},
};
}  // namespace

TEST(PasswordRule, TableOfCases)
{
    for (const Case& c : kCases) {
        // Held in a std::string so that a nullptr row compares the password with a copy of itself,
        // while an empty confirmation stays empty and mismatches.
        std::string confirmation = c.confirmation ? c.confirmation : c.password;
        EXPECT_EQ(CheckNewPassword(c.password, confirmation), c.verdict) << c.why << ": " << c.password;
    }
}

// The rule must take exactly the bytes the wallet's key-text reader takes:
// each byte, at each place of a two-group text, either keys in full (six
// bytes from eight characters) or is refused by the rule.
TEST(PasswordRule, KeyTextBytesAreThoseTheReaderTakes)
{
    // Eight Base64 characters decode to exactly six bytes. With a frame of eight key characters, a
    // one-byte change shows only in whether the decoded size stays six.
    const std::string frame = "k7Qz2mWp";
    int taken = 0;
    for (int b = 0; b < 256; ++b) {
        for (size_t at = 0; at < frame.size(); ++at) {
            std::string text = frame;
            text[at] = char(b);
            auto key = zan::crypt::cipher::Base64Decode(text);
            // A failed decode (an empty result) and a decode of any other size both count as not
            // read in full.
            bool readInFull = key && key->size() == 6;
            ASSERT_EQ(zan::crypt::wallet::ReadsInFullAsKeyText(text), readInFull)
                << "byte " << b << " at " << at << ": the reader gives " << (key ? int(key->size()) : -1);
            // Only position 0 is counted, so each byte value counts once; the 64 expected there
            // are the characters of the Base64 alphabet.
            taken += readInFull && at == 0;
        }
    }
    EXPECT_EQ(taken, 64) << "the Base64 alphabet";
}
