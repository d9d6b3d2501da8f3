/*
 * Table-driven checks of the receipt's text formatters. Each case pairs an input with the exact
 * expected output, compared as CString, and the tables deliberately include empty, short,
 * non-digit and Hangul inputs.
 */
#include <gtest/gtest.h>

#include "crypt/receipt/ReceiptFormats.h"

namespace zan::crypt::receipt {
namespace {

// Both strings are converted to CString before comparing.
struct Case {
    const char* input;
    const char* expected;
};

TEST(ReceiptFormats, ThousandsSeparators)
{
    // Commas are placed every three characters from the right, whatever the characters are:
    // "12.50" has five, so one comma goes after the first two. The Hangul cases show the comma
    // landing only between whole characters.
    const Case cases[] = {
        {"", ""},
        {"100", "100"},                // under four characters: unchanged
        {"1000", "1,000"},
        {"123456", "123,456"},         // no comma in front of a full group
        {"1234567", "1,234,567"},
        {"1234567890", "1,234,567,890"},
        {"abcd", "a,bcd"},             // not tested for digits
        {"12.50", "12,.50"},
        {"12가", "1,2가"},
        {"1가나", "1가나"},            // a comma never splits a double-byte character
        {"가나다라", "가,나다라"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithThousands(c.input), CString(c.expected)) << c.input;
}

TEST(ReceiptFormats, CurrencyWord)
{
    // Only the exact uppercase codes WON and USD are translated. Every other code is returned
    // unchanged, lowercase ones included.
    const Case cases[] = {{"WON", "원"}, {"USD", "달러"}, {"JPY", "JPY"}, {"won", "won"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyWord(c.input), CString(c.expected)) << c.input;
}

TEST(ReceiptFormats, MaskedCardNumbers)
{
    // The first four characters, a hyphen and the next four are kept, then XXXX-XXXX is appended.
    // A 12-digit number masks the same as 16 digits, and with "12" the second group is empty.
    const Case cases[] = {
        {"1234567812345678", "1234-5678-XXXX-XXXX"},
        {"123456781234", "1234-5678-XXXX-XXXX"},
        {"123456", "1234-56-XXXX-XXXX"},  // short numbers never read past their end
        {"12", "12--XXXX-XXXX"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskCardNumber(c.input), CString(c.expected)) << c.input;
}

TEST(ReceiptFormats, PhoneNumbersAndIds)
{
    // The first three and last four characters are kept, with the rest as the middle group. Ten
    // digits give a three-digit middle, and seven give an empty one.
    const Case cases[] = {
        {"01012345678", "010-1234-5678"},
        {"0111234567", "011-123-4567"},
        {"1234567", "123--4567"},
        {"123456", "123456"},  // both ends would overlap: shown as it is
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPhoneNumber(c.input), CString(c.expected)) << c.input;
}

TEST(ReceiptFormats, MaskedAccountNumbers)
{
    // The last five characters are kept after a hyphen, and each earlier character becomes one X.
    // Five characters or fewer leave nothing before the hyphen.
    const Case cases[] = {
        {"1234567890", "XXXXX-67890"},
        {"123456", "X-23456"},
        {"12345", "-12345"},
        {"123", "-123"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskAccountNumber(c.input), CString(c.expected)) << c.input;
}

TEST(ReceiptFormats, CardIssuers)
{
    // Only the exact two-character codes listed are known. An unknown, one-character,
    // three-character or empty code yields "".
    const Case cases[] = {
        {"01", "외환계열"},   {"03", "AMEX카드"},   {"04", "Diners카드"}, {"06", "국민계열"}, {"11", "BC카드"},
        {"12", "삼성카드"},   {"13", "LG카드"},     {"14", "신한카드"},   {"21", "해외비자"}, {"22", "해외마스터"},
        {"23", "해외JCB"},    {"24", "해외AMEX"},   {"25", "해외Diners"}, {"99", "기타카드"}, {"02", ""},
        {"1", ""},            {"011", ""},          {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardIssuer(c.input), CString(c.expected)) << c.input;
}

TEST(ReceiptFormats, BankNames)
{
    // Entries are "name,code" joined by ':'. The name is read back from the code's comma to the
    // previous ':' or the start of the list, and an empty name yields "".
    const struct {
        const char* list;
        const char* code;
        const char* expected;
    } cases[] = {
        {"국민은행,04:신한은행,88:우리은행,20", "88", "신한은행"},
        {"국민은행,04:신한은행,88", "04", "국민은행"},      // no ":" before it: from the start
        {"국민은행,04:신한은행,88:우리은행,20", "20", "우리은행"},
        {"국민은행,04", "03", ""},                          // not in the list
        {"04:국민은행", "04", ""},                          // at the very start
        {"국민은행,04", "", ""},
        {"", "04", ""},
        {"a:,04", "04", ""},                                // nothing between ":" and the separator
        {":04", "04", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankName(c.list, c.code), CString(c.expected)) << c.list << " / " << c.code;
}

TEST(ReceiptFormats, ModuleValues)
{
    // Pairs are key=value joined by '&', and a key must match whole. The value runs to the next
    // '&', so "abc=def" keeps its '='. A missing '=' or an empty value yields "".
    const struct {
        const char* data;
        const char* key;
        const char* expected;
    } cases[] = {
        {"hnumber=01012345678&authnumber=4321", "hnumber", "01012345678"},
        {"hnumber=01012345678&authnumber=4321", "authnumber", "4321"},
        // "hnumber" inside "authnumber" is not the key
        {"authnumber=4321&hnumber=01012345678", "hnumber", "01012345678"},
        {"authnumber=4321", "hnumber", ""},
        {"price1=100&price2=2000", "price2", "2000"},
        {"price1=", "price1", ""},
        {"price1", "price1", ""},
        {"NemoID=abc=def&x=1", "NemoID", "abc=def"},
        {"", "price1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleValue(c.data, c.key), CString(c.expected)) << c.data << " / " << c.key;
}

}  // namespace
}  // namespace zan::crypt::receipt
