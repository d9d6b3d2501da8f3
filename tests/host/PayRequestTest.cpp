// The request file of `zanpay pay` and the result keys it reads back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/PayRequest.h"

namespace {

using zan::host::ParsePayRequest;
using zan::host::PayResultKeys;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// "가" in either encoding.
const std::string kGaUtf8 = "\xEA\xB0\x80";
const std::string kGaCp949 = "\xB0\xA1";

struct ParseCase {
    const char* name;
    std::string text;
    bool raw;
    Parameters parameters;
    // The item count derived from looppaycount. It is 0 when the key is absent or its value is not
    // a positive number.
    int32_t loopPayItems;
};
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParsesRequest : public ::testing::TestWithParam<ParseCase> {};

// Every case must parse with no errors. Parameters are compared as an ordered list of pairs, so
// order, repeated keys and the case of keys all count.
TEST_P(ParsesRequest, IntoParametersInFileOrder)
{
    const ParseCase& c = GetParam();
    const auto request = ParsePayRequest(c.text, c.raw);
    EXPECT_EQ(request.errors, std::vector<std::string>{});
    EXPECT_EQ(request.parameters, c.parameters);
    EXPECT_EQ(request.loopPayItems, c.loopPayItems);
}

// The looppaycount cases trace the count. "  3 items" gives 3, with the blanks skipped and the
// digits read up to "i". Of 3 and then 1, the larger, 3, wins. -2 and "two" give 0. Twenty nines
// clamp to 2147483647, the largest int32_t.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsesRequest,
    ::testing::Values(
        ParseCase{"CommentsBlankLinesAndCrlfAreSkipped",
                  "# a card payment\r\nmid=shop01\r\n\r\n   \t\nprice=1000\r\n#price=9\n", false,
                  {{"mid", "shop01"}, {"price", "1000"}}, 0},
        ParseCase{"ValueRunsFromTheFirstEqualsSignAndKeepsItsBlanks",
                  "getinfo_url=http://a/?x=1&y=2\ngoodname= two words \nmid=", false,
                  {{"getinfo_url", "http://a/?x=1&y=2"}, {"goodname", " two words "}, {"mid", ""}}, 0},
        ParseCase{"KeysAreKeptAsWrittenAndRepeatsAllGo", "Paymethod=Card\nmid=a\nmid=b\n", false,
                  {{"Paymethod", "Card"}, {"mid", "a"}, {"mid", "b"}}, 0},
        ParseCase{"EscapesAreReadLoneBackslashesStay", "recvaddr=a\\tb\\nc\\\\d\nwallet_url=C:\\dir\n", false,
                  {{"recvaddr", "a\tb\nc\\d"}, {"wallet_url", "C:\\dir"}}, 0},
        ParseCase{"Utf8BecomesCodePage949", "goodname=" + kGaUtf8 + "\n", false, {{"goodname", kGaCp949}}, 0},
        ParseCase{"RawBytesPassUnchanged", "goodname=" + kGaCp949 + "\n", true, {{"goodname", kGaCp949}}, 0},
        ParseCase{"LoopPayCountNamesTheItems", "looppay=yes\nlooppaycount=2\nmid_1=a\n", false,
                  {{"looppay", "yes"}, {"looppaycount", "2"}, {"mid_1", "a"}}, 2},
        ParseCase{"LoopPayCountReadAsTheLibraryReadsIt", "looppaycount=  3 items\n", false,
                  {{"looppaycount", "  3 items"}}, 3},
        ParseCase{"TheLargestCountGivesTheItems", "looppaycount=3\nlooppaycount=1\n", false,
                  {{"looppaycount", "3"}, {"looppaycount", "1"}}, 3},
        ParseCase{"NoItemsForANegativeOrWordCount", "looppaycount=-2\nlooppaycount=two\n", false,
                  {{"looppaycount", "-2"}, {"looppaycount", "two"}}, 0},
        ParseCase{"AHugeCountStaysAtTheTop", "looppaycount=99999999999999999999\n", false,
                  {{"looppaycount", "99999999999999999999"}}, 2147483647},
        ParseCase{"LastLineWithoutLineEnd", "mid=shop01", false, {{"mid", "shop01"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefuseCase {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
};
void PrintTo(const RefuseCase& c, std::ostream* out) { *out << c.name; }

class RefusesRequest : public ::testing::TestWithParam<RefuseCase> {};

// The request is parsed without raw, so code-page-949 bytes count as invalid UTF-8. Every bad line
// gets its own error, numbered from 1 with comment and blank lines counted.
TEST_P(RefusesRequest, NamingEveryBadLine)
{
    const RefuseCase& c = GetParam();
    const auto request = ParsePayRequest(c.text, false);
    EXPECT_EQ(request.errors, c.errors);
}

// The three lines in OverlongAndSurrogateForms are an overlong form, a surrogate and a code point
// above U+10FFFF, each refused by strict UTF-8 rules. The cut sequence fails because the line ends
// after two bytes of a three-byte form.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesRequest,
    ::testing::Values(
        RefuseCase{"LineWithoutEqualsSign", "mid=a\n# note\nprice 1000\n",
                   {"line 3: no '=' in the line (a parameter is key=value)"}},
        RefuseCase{"EmptyKey", "=1000\r\n", {"line 1: no key before '='"}},
        RefuseCase{"CodePage949WithoutRaw", "mid=a\ngoodname=" + kGaCp949 + "\n",
                   {"line 2: not UTF-8 (code page 949 bytes need --raw)"}},
        RefuseCase{"CutUtf8Sequence", "goodname=\xEA\xB0\n", {"line 1: not UTF-8 (code page 949 bytes need --raw)"}},
        RefuseCase{"OverlongAndSurrogateForms", "a=\xC0\xAF\nb=\xED\xA0\x80\nc=\xF4\x90\x80\x80\n",
                   {"line 1: not UTF-8 (code page 949 bytes need --raw)",
                    "line 2: not UTF-8 (code page 949 bytes need --raw)",
                    "line 3: not UTF-8 (code page 949 bytes need --raw)"}},
        RefuseCase{"EveryBadLineIsNamed", "x\n\ny\n", {"line 1: no '=' in the line (a parameter is key=value)",
                                                      "line 3: no '=' in the line (a parameter is key=value)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero and negative counts both give the single list. For 2, each base key is followed by its _1
// and _2 keys.
TEST(PayResultKeys, SingleAndMultiplePaymentsInTheResultTablesOrder)
{
    const std::vector<std::string> single = {
        "sessionkey", "paymethod", "encrypted", "uid", "sid", "realbankcode", "quotainterest", "cardcode",
        "cardquota", "buyername", "buyertel", "buyeremail", "recvname", "recvtel", "recvpost", "recvaddr",
        "reserved1", "reserved2", "reserved3", "reserved4", "reserved5"};
    EXPECT_EQ(PayResultKeys(0), single);
    EXPECT_EQ(PayResultKeys(-1), single);

    std::vector<std::string> multiple = single;
    multiple.insert(multiple.begin() + 3, {"encrypted_1", "encrypted_2"});
    multiple.insert(multiple.begin() + 1, {"sessionkey_1", "sessionkey_2"});
    EXPECT_EQ(PayResultKeys(2), multiple);
}

}  // namespace
