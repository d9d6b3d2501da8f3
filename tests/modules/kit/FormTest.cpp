// The key=value texts: the payment data as the cipher step reads it, the
// form body a service receives, the reply lines a module reads back.
#include <gtest/gtest.h>

#include "modules/kit/Form.h"
#include "modules/kit/Service.h"

using namespace zan::modkit;

// Pairs are joined with "&" in field order, and an empty value still keeps its "=". Values go out
// raw, so "&", "=", spaces and CP949 bytes are not escaped.
TEST(ModkitForm, PaymentDataKeepsValuesAsTheyStand)
{
    struct Case {
        Fields fields;
        std::string data;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"cardno", "4111111111111111"}}, "cardno=4111111111111111"},
        {{{"a", "1"}, {"b", ""}, {"c", "3"}}, "a=1&b=&c=3"},
        // No escaping: the receiving side splits by key, as it always has.
        {{{"name", "a b&c=d"}, {"k", "\xB1\xB9"}}, "name=a b&c=d&k=\xB1\xB9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPaymentData(c.fields), c.data);
}

// The data splits on "&" and the first "=" in each piece ends the key. Pieces without "=" or with
// an empty key are dropped, and so are empty pieces from doubled or trailing "&".
TEST(ModkitForm, PaymentDataSplitsBackIntoItsPairs)
{
    struct Case {
        std::string data;
        Fields fields;
    };
    const Case cases[] = {
        {"", {}},
        {"hnumber=01012345678&carrier=SKT&tid=0123456789abcdef",
         {{"hnumber", "01012345678"}, {"carrier", "SKT"}, {"tid", "0123456789abcdef"}}},
        {"a=1&b=&c=x=y", {{"a", "1"}, {"b", ""}, {"c", "x=y"}}},  // the first "=" ends the key
        {"a=1&&noequals&=orphan&b=2&", {{"a", "1"}, {"b", "2"}}},  // no key, no pair
        {"k=\xB1\xB9", {{"k", "\xB1\xB9"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPaymentData(c.data), c.fields) << c.data;
    // What JoinPaymentData writes of values without "&" comes back as it was.
    const Fields written{{"phone", "0101234567"}, {"code", "\xC7\xD1"}, {"empty", ""}};
    // The round trip holds here because no value holds "&"; one that did would split into extra
    // pieces.
    EXPECT_EQ(SplitPaymentData(JoinPaymentData(written)), written);
}

// Letters, digits and -_.~ stay as they are; every other byte becomes %XX in upper-case hex. That
// includes a space (%20, not "+"), a NUL and each byte of a CP949 pair.
TEST(ModkitForm, PercentEncodingLeavesOnlyUnreservedBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"1&2=3+4%", "1%262%3D3%2B4%25"},
        {"\xB1\xB9\xB9\xCE", "%B1%B9%B9%CE"},  // a CP949 pair byte by byte
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PercentEncode(in), out) << in;
    // FormBody encodes keys as well as values, so the key "x y" becomes x%20y, and joins the pairs
    // with "&".
    EXPECT_EQ(FormBody({{"mid", "shop 01"}, {"password", "12&4"}, {"x y", ""}}), "mid=shop%2001&password=12%264&x%20y=");
}

// Lines end at "\n", with a trailing "\r" dropped, and the last line needs no newline. The first
// "=" splits each line. Lines without "=" or with an empty key are skipped, and a repeated key
// keeps its first value.
TEST(ModkitForm, ReplyLines)
{
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* reply;
        Map values;
    };
    const Case cases[] = {
        {"result=0000\nsessionkey=ab12\n", {{"result", "0000"}, {"sessionkey", "ab12"}}},
        {"result=0000\r\nname=\xB1\xB9\xB9\xCE\r\n", {{"result", "0000"}, {"name", "\xB1\xB9\xB9\xCE"}}},
        {"result=2001", {{"result", "2001"}}},
        {"a=b=c\nempty=\n", {{"a", "b=c"}, {"empty", ""}}},
        {"no equals\n=nokey\n\nk=v", {{"k", "v"}}},
        {"k=first\nk=second", {{"k", "first"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseReplyLines(c.reply), c.values) << c.reply;
}

TEST(ModkitForm, ServiceOriginOfAPluginUrl)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"http://127.0.0.1:41234/plugin/", "http://127.0.0.1:41234"},
        {"https://pay.example/", "https://pay.example"},
        {"http://host:8080", "http://host:8080"},
        {"http://host?x=1", "http://host"},
        {"host/plugin/", std::nullopt},
        {"http:///plugin/", std::nullopt},
        {"://host/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, origin] : cases)
        EXPECT_EQ(ServiceOrigin(url), origin) << url;
}

// Only a result of exactly "0000" is Accepted, and any other non-empty result is Refused with its
// code. A missing or empty result is Unreachable with an empty code, whatever else the reply
// holds.
TEST(ModkitForm, ReplyOutcomes)
{
    struct Case {
        const char* reply;
        ServiceOutcome outcome;
        const char* result;
    };
    const Case cases[] = {
        {"result=0000\nvcardname=x", ServiceOutcome::Accepted, "0000"},
        {"result=2001", ServiceOutcome::Refused, "2001"},
        {"result=0000 ", ServiceOutcome::Refused, "0000 "},  // nothing but 0000 is success
        {"vcardname=x", ServiceOutcome::Unreachable, ""},    // an answer of some other program
        {"result=", ServiceOutcome::Unreachable, ""},
        {"", ServiceOutcome::Unreachable, ""},
        {"<html>404</html>", ServiceOutcome::Unreachable, ""},
    };
    for (const Case& c : cases) {
        ServiceReply reply = ReadServiceReply(c.reply);
        EXPECT_EQ(reply.outcome, c.outcome) << c.reply;
        EXPECT_EQ(reply.result, c.result) << c.reply;
    }
}
