// The phone module's rules: what passes as a number, a carrier, an
// authorisation number, an amount, and the payment data the receipt reads.

#include <gtest/gtest.h>

#include "PhoneRules.h"
#include "PhoneTexts.h"

namespace {

using namespace zan::phone;

// Each typed text is normalised first, and then validity and shape are judged on the result.
// Blanks and dashes are dropped, but letters survive, so "0101234567a" is still shown as
// 010-1234-567a. FormatPhone shapes invalid input too: the nine digits "010123456" come out as
// 010-12-3456.
TEST(PhoneRules, NumbersAsTheServiceTakesThem)
{
    struct Case {
        const char* typed;
        bool valid;
        const char* shown;  // FormatPhone of the normalized number
    };
    // Only 10 or 11 digits starting with "01" pass. "02123456789" has 11 digits and still fails.
    const Case cases[] = {
        {"01012345678", true, "010-1234-5678"},
        {"010-1234-5678", true, "010-1234-5678"},
        {" 011 123 4567 ", true, "011-123-4567"},
        {"0101234567", true, "010-123-4567"},
        {"010123456", false, "010-12-3456"},     // 9 digits
        {"010123456789", false, "010-12345-6789"},  // 12 digits
        {"02123456789", false, "021-2345-6789"},  // not a mobile number
        {"0101234567a", false, "010-1234-567a"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const std::string digits = NormalizePhone(c.typed);
        EXPECT_EQ(IsPhoneNumber(digits), c.valid) << c.typed;
        EXPECT_EQ(FormatPhone(digits), c.shown) << c.typed;
    }
}

// Carriers match exactly (upper case, no blank around them). Authorisation numbers are 4 to 8
// digits only. A transaction id is exactly 16 hex digits, in either case.
TEST(PhoneRules, CarriersAuthNumbersAndTransactionIds)
{
    for (const char* carrier : {"SKT", "KTF", "LGT"})
        EXPECT_TRUE(IsCarrier(carrier)) << carrier;
    for (const char* carrier : {"", "skt", "KT", "SKT "})
        EXPECT_FALSE(IsCarrier(carrier)) << carrier;
    for (const char* code : {"1234", "123456", "12345678"})
        EXPECT_TRUE(IsAuthNumber(code)) << code;
    for (const char* code : {"", "123", "123456789", "12a456", "12 456"})
        EXPECT_FALSE(IsAuthNumber(code)) << code;
    for (const char* tid : {"0123456789abcdef", "0123456789ABCDEF"})
        EXPECT_TRUE(IsTransactionId(tid)) << tid;
    for (const char* tid : {"", "0123456789abcde", "0123456789abcdefa", "0123456789abcdeg"})
        EXPECT_FALSE(IsTransactionId(tid)) << tid;
}

// Amount drops leading zeros ("0050" becomes "50"). It refuses zero, an empty text, a sign and
// separators. 4294967295 passes and an 11-digit price fails.
TEST(PhoneRules, AmountsAndTheirWonText)
{
    struct Case {
        const char* price;
        std::optional<std::string> amount;
    };
    const Case cases[] = {
        {"1000", "1000"}, {"0050", "50"}, {"4294967295", "4294967295"}, {"0", std::nullopt},
        {"", std::nullopt}, {"-100", std::nullopt}, {"1,000", std::nullopt}, {"12345678901", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Amount(c.price), c.amount) << c.price;
    // FormatWon puts a comma before each group of three digits counted from the right, then
    // appends kWon: "1234567" becomes 1,234,567.
    const std::string won = texts::kWon;
    EXPECT_EQ(FormatWon("5"), "5" + won);
    EXPECT_EQ(FormatWon("999"), "999" + won);
    EXPECT_EQ(FormatWon("1000"), "1,000" + won);
    EXPECT_EQ(FormatWon("1234567"), "1,234,567" + won);
}

// The fields come in a fixed order: number, authorisation number, carrier, tid.
TEST(PhoneRules, PaymentDataCarriesWhatTheReceiptReads)
{
    EXPECT_EQ(PhonePaymentData("01012345678", "123456", "KTF", "00112233aabbccdd"),
              "hnumber=01012345678&authnumber=123456&carrier=KTF&tid=00112233aabbccdd");
}

}  // namespace
