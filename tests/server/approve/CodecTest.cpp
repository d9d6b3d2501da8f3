// The strict readers of the client's texts, as tables.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/approve/Codec.h"

namespace zan::server::approve {
namespace {

// Each row pairs an input with the bytes it must give, or with nullopt where it must be refused.
// LF or CRLF line breaks are skipped and a blank reads as "+", but groups must be whole, padded
// only at the end, with zero bits under the padding.
TEST(CodecTest, Base64IsReadStrictly)
{
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"", std::string()},
        {"YWJj", std::string("abc")},
        {"YWI=", std::string("ab")},
        {"YQ==", std::string("a")},
        {"YWJj\nZGVm\n", std::string("abcdef")},
        {"YWJj\r\nZGVm\r\n", std::string("abcdef")},
        {"+/+/", std::string("\xfb\xff\xbf", 3)},
        {" / /", std::string("\xfb\xff\xbf", 3)},   // a "+" a form decoder turned into a blank
        {"YWJ", std::nullopt},                        // not whole groups
        {"YW=j", std::nullopt},                       // padding in the middle
        {"YQ=", std::nullopt},
        {"YQ===", std::nullopt},
        {"YR==", std::nullopt},                       // stray bits under the padding
        {"YWI*", std::nullopt},
        {"YWJj\rZGVm", std::nullopt},                 // a lone carriage return
        {"YWJj\tZGVm", std::nullopt},
        {"YQ==YWJj", std::nullopt},                   // data after the padding
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
}

TEST(CodecTest, UrlEncodingIsUndone)
{
    // "+" becomes a blank and each %XX escape, with hex digits in either case, becomes its byte;
    // "." and "@" pass through unchanged.
    EXPECT_EQ(DecodeUrl("a+b%2dc%5fd%2ae.f@g"), "a b-c_d*e.f@g");
    EXPECT_EQ(DecodeUrl("%c4%ab%B5%E5"), "\xc4\xab\xb5\xe5");
    EXPECT_EQ(DecodeUrl(""), "");
    // A "%" without two hex digits after it fails the whole decode.
    for (const char* broken : {"%", "%4", "a%g0", "%%"})
        EXPECT_FALSE(DecodeUrl(broken)) << broken;
}

// A name ends at its first "=", and "&" starts a new pair only when a plain name and "=" follow
// it, so "A&B Co" and a trailing "&" stay in the value. A name repeated with an equal value counts
// once. The text is refused for a different repeated value, an empty name, a missing "=", a
// control byte, a "-" in a name or an unfinished double-byte character.
TEST(CodecTest, PaymentDataIsPairsOfCleanText)
{
    struct Case {
        const char* data;
        std::optional<Pairs> pairs;
    };
    const Case cases[] = {
        {"", Pairs{}},
        {"a=1", Pairs{{"a", "1"}}},
        {"a=1&b=", Pairs{{"a", "1"}, {"b", ""}}},
        {"paysign=sig=1&memid=X", Pairs{{"paysign", "sig=1"}, {"memid", "X"}}},
        {"name=A&B Co&next=1", Pairs{{"name", "A&B Co"}, {"next", "1"}}},
        {"a=1&", Pairs{{"a", "1&"}}},
        {"name=\xc4\xab\xb5\xe5", Pairs{{"name", "\xc4\xab\xb5\xe5"}}},
        {"ocbnumber=9&x=1&ocbnumber=9", Pairs{{"ocbnumber", "9"}, {"x", "1"}}},
        {"a=1&a=2", std::nullopt},                  // which one would count?
        {"=1", std::nullopt},
        {"a", std::nullopt},
        {"a=1\n", std::nullopt},
        {"a=\x7f", std::nullopt},
        {"name=\xc4", std::nullopt},                // half a Korean character
        {"name=\xc4\x20", std::nullopt},
        {"a-b=1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePaymentData(c.data), c.pairs) << c.data;
}

TEST(CodecTest, JsonStringsAreValidUtf8Json)
{
    EXPECT_EQ(JsonString("plain"), "\"plain\"");
    EXPECT_EQ(JsonString("q\"b\\n\n\x01"), "\"q\\\"b\\\\n\\n\\u0001\"");
    EXPECT_EQ(JsonString("\xc4\xab\xb5\xe5"), "\"\xec\xb9\xb4\xeb\x93\x9c\"");
    // Input is read as CP949 and written as UTF-8; a byte CP949 cannot read becomes the
    // replacement character.
    EXPECT_EQ(JsonString("\xff"), "\"\xef\xbf\xbd\"") << "not CP949: the replacement character";
}

TEST(CodecTest, DecimalNumbers)
{
    // Only plain digits pass: no leading zero except "0" itself, no sign, no exponent, and a
    // 13-digit number is too long.
    EXPECT_TRUE(IsDecimal("0"));
    EXPECT_TRUE(IsDecimal("39000"));
    EXPECT_FALSE(IsDecimal(""));
    EXPECT_FALSE(IsDecimal("007"));
    EXPECT_FALSE(IsDecimal("-1"));
    EXPECT_FALSE(IsDecimal("1e3"));
    EXPECT_FALSE(IsDecimal("1234567890123"));
}

}  // namespace
}  // namespace zan::server::approve
