/*
 * Checks that DeriveReceiptTexts turns a filled PaySession, plus an optional query-string of extra
 * results, into the ReceiptTexts shown on a receipt. Each row of the main table fills a fresh
 * session through a function. Its expected texts start from Expect's shared goods and amount and
 * are adjusted through With. ExpectSame then compares every field. Two smaller tests cover how the
 * amount follows the currency and that an empty session yields default texts.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "crypt/receipt/ReceiptTexts.h"
#include "zan/Records.h"

namespace zan::crypt::receipt {
namespace {

// Each row pairs a session filler with the plain-data text passed beside the session, and the full
// texts expected; an empty plainData means the row's method reads nothing from it.
struct Case {
    const char* name;
    std::function<void(PaySession&)> fill;
    const char* plainData;
    ReceiptTexts expected;
};

// Goods and amount are the same for every method; each case adds its own.
void Common(PaySession& s, const char* method)
{
    s.goodName = "사과 한 상자";
    s.currency = "WON";
    // Both prices are set alike here; AmountsInEachCurrency shows the amount is taken from
    // requestedPrice, not price.
    s.requestedPrice = "1234567";
    s.price = "1234567";
    s.payMethod = method;
}

// Fields every row expects; all others stay at ReceiptTexts' defaults. Even rows whose method
// yields no layout use Expect("", 0), so goods and amount are still expected to be filled.
ReceiptTexts Expect(const char* method, int layout)
{
    ReceiptTexts t;
    t.goods = "사과 한 상자";
    t.amount = "1,234,567원";
    t.method = method;
    t.layout = layout;
    return t;
}

// Takes the texts by value, so the lambda edits a copy and a base such as CardTexts() is unchanged
// for later rows.
template <typename F>
ReceiptTexts With(ReceiptTexts t, F change)
{
    change(t);
    return t;
}

// Compares field by field so a failure names the field, and SCOPED_TRACE tags every failure with
// the row name.
void ExpectSame(const ReceiptTexts& got, const ReceiptTexts& want, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(got.goods, want.goods);
    EXPECT_EQ(got.amount, want.amount);
    EXPECT_EQ(got.method, want.method);
    EXPECT_EQ(got.layout, want.layout);
    EXPECT_EQ(got.cardKind, want.cardKind);
    EXPECT_EQ(got.cardNumber, want.cardNumber);
    EXPECT_EQ(got.expiry, want.expiry);
    EXPECT_EQ(got.instalment, want.instalment);
    EXPECT_EQ(got.ocbNumber, want.ocbNumber);
    EXPECT_EQ(got.ocbMode, want.ocbMode);
    EXPECT_EQ(got.composite, want.composite);
    EXPECT_EQ(got.approval, want.approval);
}

void Card(PaySession& s)
{
    Common(s, "Card");
    s.cardCode = "11";
    // The expected number keeps the first eight digits in groups of four and masks the rest:
    // 4567123412341234 becomes 4567-1234-XXXX-XXXX.
    s.cardNumber = "4567123412341234";
    // Year 05 and month 12 are expected as 2005년 12월. Quota 03 with quotaInterest 1 gives the 03개월
    // interest-free wording, while quotaInterest 0 gives the general wording and quota 00 gives
    // 일시불.
    s.cardExpiryYear = "05";
    s.cardExpiryMonth = "12";
    s.cardQuota = "03";
    s.quotaInterest = "1";
}

ReceiptTexts CardTexts()
{
    return With(Expect("신용카드", 1), [](ReceiptTexts& t) {
        t.cardKind = "BC카드";
        t.cardNumber = "4567-1234-XXXX-XXXX";
        t.expiry = "2005년 12월";
        t.instalment = "03개월 (무이자 할부)";
    });
}

TEST(ReceiptTexts, EveryMethod)
{
    const Case cases[] = {
        {"card", Card, "", CardTexts()},
        {"card, single payment, ordinary instalments, unknown issuer",
         [](PaySession& s) {
             Card(s);
             // Issuer code 02 is expected to leave the card kind empty.
             s.cardCode = "02";
             s.cardQuota = "00";
         },
         "", With(CardTexts(), [](ReceiptTexts& t) {
             t.cardKind = "";
             t.instalment = "일시불";
         })},
        {"card, general instalments",
         [](PaySession& s) {
             Card(s);
             s.cardQuota = "06";
             s.quotaInterest = "0";
         },
         "", With(CardTexts(), [](ReceiptTexts& t) { t.instalment = "06개월 (일반 할부)"; })},
        {"card with points paying part",
         [](PaySession& s) {
             Card(s);
             s.price = "5000";
             // OCBpay sets ocbMode 1 and a composite line from price (5000) and ocbPointAmount
             // (2000); OCBplus in the next row sets mode 2 and no composite.
             s.ocbPayOption = "OCBpay";
             s.ocbPointAmount = "2000";
             s.ocbCardNumber = "9430123412341234";
         },
         "", With(CardTexts(), [](ReceiptTexts& t) {
             t.ocbMode = 1;
             t.ocbNumber = "9430-1234-XXXX-XXXX";
             t.composite = "신용카드 5,000원 OCB 2,000원";
         })},
        {"card with points accumulated",
         [](PaySession& s) {
             Card(s);
             s.ocbPayOption = "OCBplus";
             s.ocbCardNumber = "9430123412341234";
         },
         "", With(CardTexts(), [](ReceiptTexts& t) {
             t.ocbMode = 2;
             t.ocbNumber = "9430-1234-XXXX-XXXX";
         })},
        {"ISP",
         [](PaySession& s) {
             Common(s, "VCard");
             s.vCardName = "나의 BC카드";
             s.cardQuota = "00";
         },
         "", With(Expect("ISP 서비스", 2), [](ReceiptTexts& t) {
             t.cardKind = "나의 BC카드";
             t.instalment = "일시불";
         })},
        {"account transfer",
         [](PaySession& s) {
             Common(s, "Account");
             // requestBankCode holds name,code pairs split by colons; resultBankCode 88 picks the
             // pair ending in 88, whose name becomes the kind. The account number keeps only its
             // last five digits: XXXXX-67890.
             s.requestBankCode = "국민은행,04:신한은행,88";
             s.resultBankCode = "88";
             s.accountNumber = "1234567890";
         },
         "", With(Expect("계좌이체", 3), [](ReceiptTexts& t) {
             t.cardKind = "신한은행";
             t.cardNumber = "XXXXX-67890";
         })},
        {"Netimoney",
         [](PaySession& s) {
             Common(s, "ZANcard");
             // Kind 00 selects layout 4 and takes its split from plainData: price2 is the money
             // part (1,233,067) and price1 the points (1,500), which add up to the requested
             // 1,234,567.
             s.cyberMoneyKind = "00";
             s.prepaidCardNumber = "1111222233334444";
         },
         "price1=1500&price2=1233067",
         With(Expect("네티머니", 4), [](ReceiptTexts& t) {
             t.cardNumber = "1111-2222-XXXX-XXXX";
             t.composite = "네티머니 1,233,067 원\n포인트    1,500 point";
         })},
        {"securities account",
         [](PaySession& s) {
             Common(s, "ZANcard");
             // Kind 40 selects layout 7 with only the masked number.
             s.cyberMoneyKind = "40";
             s.prepaidCardNumber = "5555666677778888";
         },
         "", With(Expect("증권계좌", 7), [](ReceiptTexts& t) { t.cardNumber = "5555-6666-XXXX-XXXX"; })},
        {"card product of an unknown kind",
         [](PaySession& s) {
             // With no cyberMoneyKind, method and layout stay empty while goods and amount are
             // still filled.
             Common(s, "ZANcard");
             s.prepaidCardNumber = "5555666677778888";
         },
         "", Expect("", 0)},
        {"mobile phone",
         [](PaySession& s) { Common(s, "HPP"); },
         "authnumber=778899&hnumber=01098765432",
         With(Expect("핸드폰 지불", 10), [](ReceiptTexts& t) {
             // hnumber is split 3-4-4 into the number and authnumber becomes the approval text.
             t.cardNumber = "010-9876-5432";
             t.approval = "778899";
         })},
        {"OK Cashbag points",
         [](PaySession& s) {
             Common(s, "OCBPoint");
             // The points method fills both the card number and the points number from the same
             // ocbCardNumber.
             s.ocbCardNumber = "9430123412341234";
         },
         "", With(Expect("Ok CashBag", 5), [](ReceiptTexts& t) {
             t.cardNumber = "9430-1234-XXXX-XXXX";
             t.ocbNumber = "9430-1234-XXXX-XXXX";
         })},
        {"Nemo",
         [](PaySession& s) { Common(s, "Nemo"); },
         "NemoID=02123456789", With(Expect("네모 지불", 12), [](ReceiptTexts& t) { t.cardNumber = "021-2345-6789"; })},
        {"Mondex: no layout", [](PaySession& s) { Common(s, "MDX"); }, "", Expect("", 0)},
        {"method in other capitals", [](PaySession& s) { Common(s, "card"); }, "", Expect("", 0)},
    };
    // A fresh session per row keeps one row's fields out of the next.
    for (const auto& c : cases) {
        auto session = std::make_unique<PaySession>();
        c.fill(*session);
        ExpectSame(DeriveReceiptTexts(*session, c.plainData), c.expected, c.name);
    }
}

// The suffix follows the currency: WON adds 원 after comma-grouped digits, USD adds 달러, JPY adds
// JPY, no currency leaves the grouped digits bare, and an empty price gives an empty amount.
TEST(ReceiptTexts, AmountsInEachCurrency)
{
    const struct {
        const char* currency;
        const char* price;
        const char* amount;
    } cases[] = {
        {"WON", "1234567", "1,234,567원"},
        {"USD", "100", "100달러"},
        {"JPY", "100", "100JPY"},
        {"", "2500", "2,500"},
        {"WON", "", ""},  // no price, no amount
    };
    for (const auto& c : cases) {
        auto session = std::make_unique<PaySession>();
        session->currency = c.currency;
        session->requestedPrice = c.price;
        session->price = "1";  // the current price is not the requested amount
        EXPECT_EQ(DeriveReceiptTexts(*session, "").amount, CString(c.amount)) << c.currency << " " << c.price;
    }
}

// A default session must give default texts in every field: nothing is filled from empty input.
TEST(ReceiptTexts, EmptySessionGivesEmptyTexts)
{
    auto session = std::make_unique<PaySession>();
    ExpectSame(DeriveReceiptTexts(*session, ""), ReceiptTexts{}, "empty");
}

}  // namespace
}  // namespace zan::crypt::receipt
