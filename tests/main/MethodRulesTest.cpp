// The payment window's method rules: the gate's four tests and messages, the
// first method and the start lock, the method-list edits and the button
// states they lead to, and the merchant settings read from the reply.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "main/window/ApplyMethodList.h"
#include "main/window/FirstMethod.h"
#include "main/window/MethodGate.h"
#include "main/window/MethodSettings.h"
#include "main/window/MethodTable.h"
#include "main/window/PruneMethodList.h"
#include "main/window/StartLock.h"

namespace {

using namespace zan::main;

// The nine method codes in the colon-separated form used by the reply's paymethod value.
// ReadMethodSettings also gives this list when the reply has none.
constexpr const char* kFullList = "Card:Vcard:Account:ZANcard:OCBPoint:HPP:MDX:SEC:NEMO";
// The method numbers in the same order PaymentMethods() lists them.
constexpr MethodNumber kNinePayments[] = {method::Card,      method::Isp,    method::Account,
                                          method::Netimoney, method::OcbPoint, method::Mondex,
                                          method::Securities, method::MobilePhone, method::Nemo};

// Writes one letter per gate step in order: R for RefreshLook and M for any other step. So "MR"
// means a message, then a look refresh.
std::string Steps(const GateAnswer& answer)
{
    std::string s;
    for (GateStep step : answer.steps)
        s += step == GateStep::RefreshLook ? 'R' : 'M';
    return s;
}

// "3- 4+" : each button change, in the order the window applies them.
std::string Buttons(const std::vector<ButtonState>& states)
{
    std::string s;
    for (const ButtonState& b : states)
        s += (s.empty() ? "" : " ") + std::to_string(b.method) + (b.enabled ? "+" : "-");
    return s;
}

// Writes two lower-case hex digits per byte, high nibble first, so the expected bytes do not
// depend on how this source file is encoded.
std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    // Reading each byte as unsigned char keeps bytes above 0x7f from sign-extending, so b >> 4
    // stays in 0..15.
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

TEST(MethodTable, ButtonsAndNumbersNameTheSameNineMethods)
{
    // Each of the nine entries must appear in kNinePayments order, be found by its number and by
    // its button, carry all four texts, and have at least one forced code.
    ASSERT_EQ(PaymentMethods().size(), 9u);
    for (size_t i = 0; i < PaymentMethods().size(); ++i) {
        const MethodInfo& m = PaymentMethods()[i];
        EXPECT_EQ(m.number, kNinePayments[i]);
        EXPECT_TRUE(IsPaymentMethod(m.number));
        EXPECT_EQ(FindMethod(m.number), &m);
        EXPECT_EQ(FindMethodByButton(m.buttonId), &m) << m.number;
        ASSERT_TRUE(m.contractKeyword && m.payMethod && m.displayName && m.tooltip);
        EXPECT_FALSE(m.forcedCodes.empty());
    }
    // None, 0, PointAccumulation, CipherStep, 11 and 13 are not payment methods.
    for (MethodNumber n : {method::None, 0, method::PointAccumulation, method::CipherStep, 11, 13})
        EXPECT_FALSE(IsPaymentMethod(n)) << n;
    EXPECT_EQ(FindMethod(11), nullptr);
    // Button 1038 belongs to PointAccumulation, which has a button though it is not a payment
    // method. Buttons 0 and 1036 belong to no entry.
    EXPECT_EQ(FindMethodByButton(1038)->number, method::PointAccumulation);
    EXPECT_EQ(FindMethodByButton(0), nullptr);
    EXPECT_EQ(FindMethodByButton(1036), nullptr);
}

TEST(MethodTable, KoreanTextsAreCodePage949Bytes)
{
    EXPECT_EQ(Hex(FindMethod(method::Card)->displayName), "bdc5bfebc4abb5e5");  // 신용카드
}

TEST(MethodTable, CyberMoneyMethodsShareTheirCodeAndDifferByKind)
{
    // Both methods pay as "ZANcard", and only cyberMoneyKind ("00" or "40") tells them apart.
    // Every other method has a null kind.
    const MethodInfo* neti = FindMethod(method::Netimoney);
    const MethodInfo* sec = FindMethod(method::Securities);
    EXPECT_STREQ(neti->payMethod, "ZANcard");
    EXPECT_STREQ(sec->payMethod, "ZANcard");
    EXPECT_STREQ(neti->cyberMoneyKind, "00");
    EXPECT_STREQ(sec->cyberMoneyKind, "40");
    for (const MethodInfo& m : PaymentMethods()) {
        if (m.number != method::Netimoney && m.number != method::Securities) {
            EXPECT_EQ(m.cyberMoneyKind, nullptr) << m.number;
        }
    }
}

// One MethodGate call and its expected answer. The defaults describe an idle window with the full
// list, no forced code, no accept text, no start method, and no multiple payment.
struct GateCase {
    const char* what;
    MethodNumber number;
    const char* forced = "";
    const char* list = kFullList;
    bool loopPay = false;
    const char* accept = "";
    MethodNumber start = method::None;
    bool busy = false;
    GateOutcome outcome = GateOutcome::Pass;
    // Steps are written in Steps' letters, and an empty message means no box is expected.
    const char* steps = "";
    const char* message = "";
    bool forcedBox = false;  // the window-owned information box with its own caption
};

// The cases fix the order of the tests. A busy window is ignored before anything else. The
// multiple-payment test runs before the forced code, and the forced code runs before the contract
// list. A refusal on the contract list shows "RM", a forced-code refusal shows "MR", and a forced
// pass adds its own R.
const GateCase kGateCases[] = {
    {.what = "no reply: the default list admits card", .number = method::Card},
    {.what = "no reply: the default list admits Nemo", .number = method::Nemo},
    {.what = "busy ignores even a refusal", .number = method::Account, .list = "Card", .busy = true,
     .outcome = GateOutcome::Ignored},
    {.what = "busy comes before the multiple payment", .number = method::Account, .loopPay = true, .busy = true,
     .outcome = GateOutcome::Ignored},
    {.what = "the accumulation role has no gate", .number = method::PointAccumulation, .outcome = GateOutcome::Ignored},
    {.what = "the cipher role has no gate", .number = method::CipherStep, .outcome = GateOutcome::Ignored},
    {.what = "11 is no method", .number = 11, .outcome = GateOutcome::Ignored},
    {.what = "0 is no method", .number = 0, .outcome = GateOutcome::Ignored},

    {.what = "VCARD alone admits card", .number = method::Card, .list = "VCARD"},
    {.what = "ZANcard alone admits card", .number = method::Card, .list = "ZANcard"},
    {.what = "the list's case does not matter", .number = method::MobilePhone, .list = "cArD:hPp"},
    {.what = "card missing", .number = method::Card, .list = "Account:HPP", .outcome = GateOutcome::Refused,
     .steps = "RM", .message = "죄송합니다. 선택하신 [신용카드] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "ISP missing", .number = method::Isp, .list = "Card", .outcome = GateOutcome::Refused, .steps = "RM",
     .message = "죄송합니다. 선택하신 [ISP] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "account missing", .number = method::Account, .list = "VCARD", .outcome = GateOutcome::Refused,
     .steps = "RM", .message = "죄송합니다. 선택하신 [은행계좌이체] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "Netimoney missing", .number = method::Netimoney, .list = "Card", .outcome = GateOutcome::Refused,
     .steps = "RM", .message = "죄송합니다. 선택하신 [네티머니] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "points missing", .number = method::OcbPoint, .list = "Card", .outcome = GateOutcome::Refused,
     .steps = "RM", .message = "죄송합니다. 선택하신 [OK캐쉬백] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "Mondex missing", .number = method::Mondex, .list = "Card", .outcome = GateOutcome::Refused, .steps = "RM",
     .message = "죄송합니다. 선택하신 [몬덱스] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "securities missing", .number = method::Securities, .list = "Card", .outcome = GateOutcome::Refused,
     .steps = "RM", .message = "죄송합니다. 선택하신 [증권계좌] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "phone missing", .number = method::MobilePhone, .list = "Card", .outcome = GateOutcome::Refused,
     .steps = "RM", .message = "죄송합니다. 선택하신 [핸드폰] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "Nemo missing", .number = method::Nemo, .list = "Card", .outcome = GateOutcome::Refused, .steps = "RM",
     .message = "죄송합니다. 선택하신 [네모] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "charging page: Netimoney is refused for itself", .number = method::Netimoney, .list = "Card:HPP",
     .accept = "x:NetiCharge", .outcome = GateOutcome::Refused, .steps = "RM",
     .message = "죄송합니다. [네티머니] 충전페이지에서는 [네티머니]를 사용하실 수 없습니다. "},
    {.what = "charging page only changes Netimoney's message", .number = method::MobilePhone, .list = "Card",
     .accept = "neticharge", .outcome = GateOutcome::Refused, .steps = "RM",
     .message = "죄송합니다. 선택하신 [핸드폰] 지불은 이용계약이 되어 있지 않습니다. "},

    {.what = "multiple payment: card allowed", .number = method::Card, .loopPay = true},
    {.what = "multiple payment: ISP allowed", .number = method::Isp, .loopPay = true},
    {.what = "multiple payment: Netimoney allowed", .number = method::Netimoney, .loopPay = true},
    {.what = "multiple payment: securities allowed", .number = method::Securities, .loopPay = true},
    {.what = "multiple payment: account refused before the forced method", .number = method::Account,
     .forced = "account", .loopPay = true, .outcome = GateOutcome::Refused, .steps = "M",
     .message = "계좌이체 지불은 여러건 지불을 지원하지 않습니다."},
    {.what = "multiple payment: points", .number = method::OcbPoint, .loopPay = true, .outcome = GateOutcome::Refused,
     .steps = "M", .message = "OK Cashbag 지불은 여러건 지불을 지원하지 않습니다."},
    {.what = "multiple payment: Mondex", .number = method::Mondex, .loopPay = true, .outcome = GateOutcome::Refused,
     .steps = "M", .message = "전자화폐 지불은 여러건 지불을 지원하지 않습니다."},
    {.what = "multiple payment: phone, before the contract", .number = method::MobilePhone, .list = "Card",
     .loopPay = true, .outcome = GateOutcome::Refused, .steps = "M",
     .message = "핸드폰 지불은 여러건 지불을 지원하지 않습니다."},
    {.what = "multiple payment: Nemo", .number = method::Nemo, .loopPay = true, .outcome = GateOutcome::Refused,
     .steps = "M", .message = "네모 지불은 여러건 지불을 지원하지 않습니다."},

    {.what = "forced CARD admits card, looks restored", .number = method::Card, .forced = "CARD", .steps = "R"},
    {.what = "forced CARD admits ISP", .number = method::Isp, .forced = "CARD", .steps = "R"},
    {.what = "forced CARD admits Netimoney", .number = method::Netimoney, .forced = "CARD", .steps = "R"},
    {.what = "forced card on the start method: no look change", .number = method::Card, .forced = "card",
     .start = method::Card},
    {.what = "forced card on another method than the start", .number = method::Isp, .forced = "card",
     .start = method::Card, .steps = "R"},
    {.what = "forced CARD refuses the account", .number = method::Account, .forced = "CARD",
     .outcome = GateOutcome::Refused, .steps = "MR",
     .message = "죄송합니다. 고객님께서는 [신용카드]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
    {.what = "forced isp admits only ISP", .number = method::Card, .forced = "isp", .outcome = GateOutcome::Refused,
     .steps = "MR", .message = "죄송합니다. 고객님께서는 [ISP]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
    {.what = "forced vcard refuses Netimoney", .number = method::Netimoney, .forced = "vcard",
     .outcome = GateOutcome::Refused, .steps = "MR",
     .message = "죄송합니다. 고객님께서는 [ISP]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
    {.what = "forced zancard refuses securities", .number = method::Securities, .forced = "zancard",
     .outcome = GateOutcome::Refused, .steps = "MR",
     .message = "죄송합니다. 고객님께서는 [네티머니]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
    {.what = "forced sec admits securities", .number = method::Securities, .forced = "sec", .steps = "R"},
    {.what = "forced xyz refuses card with an empty name", .number = method::Card, .forced = "xyz",
     .outcome = GateOutcome::Refused, .steps = "MR",
     .message = "죄송합니다. 고객님께서는 []결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
    {.what = "forced code is compared whole", .number = method::Card, .forced = "card ",
     .outcome = GateOutcome::Refused, .steps = "MR",
     .message = "죄송합니다. 고객님께서는 []결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
    {.what = "forced pass, then the contract refuses", .number = method::Card, .forced = "card", .list = "Account",
     .outcome = GateOutcome::Refused, .steps = "RRM",
     .message = "죄송합니다. 선택하신 [신용카드] 지불은 이용계약이 되어 있지 않습니다. "},
    {.what = "a format sign in the forced code stays text", .number = method::Card, .forced = "%s%n",
     .outcome = GateOutcome::Refused, .steps = "MR",
     .message = "죄송합니다. 고객님께서는 []결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.",
     .forcedBox = true},
};

TEST(MethodGate, TestsInOrderWithTheirMessages)
{
    for (const GateCase& c : kGateCases) {
        // Fresh facts for each case, so nothing carries over from the previous case.
        GateFacts facts;
        facts.busy = c.busy;
        facts.loopPay = c.loopPay;
        facts.forcedMethod = c.forced;
        facts.acceptText = c.accept;
        facts.methodList = c.list;
        facts.startMethod = c.start;
        const GateAnswer answer = MethodGate(c.number, facts);
        // The trace is set after the call but before the checks, so every failure below is
        // labelled with the case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(Steps(answer), c.steps);
        EXPECT_EQ(answer.message.text, c.message);
        // Forced-code refusals show a window-owned information box with its own caption. Every
        // other message is a plain MB_OK box with no caption and no owning window.
        if (c.forcedBox) {
            EXPECT_STREQ(answer.message.caption, "잔벨 플러그인 128");
            EXPECT_EQ(answer.message.style, fx::MB_OK | fx::MB_ICONINFORMATION);
            EXPECT_TRUE(answer.message.ownedByWindow);
        } else {
            EXPECT_EQ(answer.message.caption, nullptr);
            EXPECT_EQ(answer.message.style, fx::MB_OK);
            EXPECT_FALSE(answer.message.ownedByWindow);
        }
        // The facts are read, never changed: the stored list keeps its case.
        EXPECT_EQ(facts.methodList, c.list);
    }
}

TEST(MethodGate, ForcedMethodMessageIsCodePage949Bytes)
{
    GateFacts facts;
    facts.forcedMethod = "hpp";
    const GateAnswer answer = MethodGate(method::Card, facts);
    // Only the first 26 bytes of the message are compared, as hex.
    EXPECT_EQ(Hex(answer.message.text.view().substr(0, 26)), "c1cbbcdbc7d5b4cfb4d92e20b0edb0b4b4d4b2b2bcadb4c2205b");
}

TEST(MethodGate, EveryMethodThatRefusesMultiplePaymentHasItsMessage)
{
    GateFacts facts;
    facts.loopPay = true;
    facts.methodList = kFullList;
    for (const MethodInfo& m : PaymentMethods()) {
        const GateAnswer answer = MethodGate(m.number, facts);
        // The gate passes exactly the methods with multiplePaymentAllowed set, and gives a message
        // exactly for the others.
        EXPECT_EQ(answer.outcome == GateOutcome::Pass, m.multiplePaymentAllowed) << m.number;
        EXPECT_EQ(answer.message.text.IsEmpty(), m.multiplePaymentAllowed) << m.number;
    }
}

TEST(MethodGate, HugeMethodListIsSearchedWhole)
{
    GateFacts facts;
    // 1 MiB of 'X' comes before ":HPP". Finding HPP at the end admits the phone, while card is
    // still refused.
    facts.methodList = CString(std::string(1 << 20, 'X') + ":HPP");
    EXPECT_EQ(MethodGate(method::MobilePhone, facts).outcome, GateOutcome::Pass);
    EXPECT_EQ(MethodGate(method::Card, facts).outcome, GateOutcome::Refused);
}

TEST(MethodGate, ForcedCodesNameTheFirstMethodAcceptingThem)
{
    // A forced code maps to the name of the first method whose forced codes include it. So vcard
    // gives ISP, and zancard and neti give Netimoney. Unknown or empty codes give "", and so does
    // "CARD", since the lookup expects lower case.
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"card", "신용카드"}, {"isp", "ISP"},       {"vcard", "ISP"},       {"account", "은행계좌이체"},
        {"ocbpoint", "OK캐쉬백"}, {"mdx", "몬덱스"}, {"hpp", "핸드폰"},       {"sec", "증권계좌"},
        {"zancard", "네티머니"}, {"neti", "네티머니"}, {"nemo", "네모"},     {"xyz", ""},
        {"", ""},                {"CARD", ""},  // already lower case when asked
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ForcedMethodName(c.code), c.name) << c.code;
}

TEST(FirstMethod, ForcedCodePicksTheMethod)
{
    // The forced code is matched in any case. Kind "40" turns zancard or neti into Securities,
    // while other codes ignore the kind. Empty, unknown and list-shaped codes start on Card.
    const struct {
        const char* forced;
        const char* kind;
        MethodNumber first;
    } cases[] = {
        {"card", "", method::Card}, {"CARD", "", method::Card}, {"account", "", method::Account},
        {"vcard", "", method::Isp}, {"Isp", "", method::Isp}, {"hpp", "", method::MobilePhone},
        {"neti", "", method::Netimoney}, {"zancard", "", method::Netimoney}, {"zancard", "00", method::Netimoney},
        {"zancard", "40", method::Securities}, {"NETI", "40", method::Securities}, {"sec", "", method::Securities},
        {"mdx", "", method::Mondex}, {"ocbpoint", "", method::OcbPoint}, {"nemo", "", method::Nemo},
        {"", "", method::Card}, {"xyz", "", method::Card}, {"card:hpp", "", method::Card},
        {"hpp", "40", method::MobilePhone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstMethod(c.forced, c.kind), c.first) << c.forced << " / " << c.kind;
}

TEST(StartLock, ForcedCodeLocksTheOtherButtonsOnlyWhenEnforced)
{
    // Only option 1 locks; options 0 and 2 disable nothing. The lock disables every button among
    // 1–7, 10 and 12 except the start method's own. "sec" and "mdx" neither lock nor move the
    // start.
    const struct {
        const char* forced;
        int32_t option;
        MethodNumber start;
        const char* disabled;
    } cases[] = {
        {"card", 1, method::Card, "2- 3- 4- 5- 6- 7- 10- 12-"},
        {"CARD", 1, method::Card, "2- 3- 4- 5- 6- 7- 10- 12-"},
        {"card", 0, method::Card, ""},
        {"card", 2, method::Card, ""},
        {"vcard", 1, method::Isp, "1- 3- 4- 5- 6- 7- 10- 12-"},
        {"isp", 1, method::Isp, "1- 3- 4- 5- 6- 7- 10- 12-"},
        {"account", 1, method::Account, "1- 2- 4- 5- 6- 7- 10- 12-"},
        {"neti", 1, method::Netimoney, "1- 2- 3- 5- 6- 7- 10- 12-"},
        {"zancard", 1, method::Netimoney, "1- 2- 3- 5- 6- 7- 10- 12-"},
        {"ocbpoint", 1, method::OcbPoint, "1- 2- 3- 4- 6- 7- 10- 12-"},
        {"hpp", 1, method::MobilePhone, "1- 2- 3- 4- 5- 6- 7- 12-"},
        {"nemo", 1, method::Nemo, "1- 2- 3- 4- 5- 6- 7- 10-"},
        {"sec", 1, method::Card, ""},
        {"mdx", 1, method::Card, ""},
        {"", 1, method::Card, ""},
        {"xyz", 1, method::Card, ""},
    };
    for (const auto& c : cases) {
        const StartLock lock = StartLockFor(c.forced, c.option);
        EXPECT_EQ(lock.startMethod, c.start) << c.forced << " / " << c.option;
        EXPECT_EQ(Buttons(lock.disabled), c.disabled) << c.forced << " / " << c.option;
    }
}

TEST(PruneMethodList, ChargingPageRemovesTheNetimoneyEntry)
{
    // Pruning happens only when the accept text contains "neticharge" in any case; "neti" alone
    // does not count. Then only the first "ZANcard" spelled in that exact case is removed,
    // together with one following ':' or ','. A preceding ':' stays.
    const struct {
        const char* accept;
        const char* list;
        const char* pruned;
    } cases[] = {
        {"NETICHARGE", "Card:ZANcard:HPP", "Card:HPP"},
        {"x:neticharge:y", "Card:HPP:ZANcard", "Card:HPP:"},
        {"NetiCharge", "ZANcard:Card", "Card"},
        {"neticharge", "ZANcard", ""},
        {"neticharge", "ZANcard:ZANcard:HPP", "ZANcard:HPP"},  // the first entry only
        {"neticharge", "Card:zancard:HPP", "Card:zancard:HPP"},  // the entry's case must match
        {"neticharge", "Card:HPP", "Card:HPP"},
        {"VERIFY", "Card:ZANcard:HPP", "Card:ZANcard:HPP"},
        {"", "Card:ZANcard:HPP", "Card:ZANcard:HPP"},
        {"neti", "Card:ZANcard:HPP", "Card:ZANcard:HPP"},
        // Without a separator after the entry the next method keeps its name.
        {"neticharge", "CardZANcardHPP", "CardHPP"},
        {"neticharge", "ZANcard,HPP", "HPP"},
        {"neticharge", "ZANcard\xc7\xda", "\xc7\xda"},  // nor does a Korean name
        {"neticharge", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PruneMethodList(c.list, c.accept), c.pruned) << c.accept << " / " << c.list;
}

TEST(PruneMethodList, HugeListWithoutSeparators)
{
    // 1 MiB of 'X' with no separators, so the entry must be found far into the text.
    const std::string head(1 << 20, 'X');
    const CString list(head + "ZANcardHPP");
    EXPECT_EQ(PruneMethodList(list, "neticharge").view(), head + "HPP");
}

TEST(ApplyMethodList, ButtonStatesAtSetUpAndAfterADownload)
{
    // At SetUp, only option 1 changes anything: it disables each button whose method is missing
    // from the list, but never card or ISP. AfterDownload with option 1 gives every button a
    // state, and card and ISP can also be disabled. Option 0 enables every button.
    const struct {
        ListMoment moment;
        const char* list;
        int32_t option;
        const char* changes;
    } cases[] = {
        {ListMoment::SetUp, kFullList, 1, ""},
        {ListMoment::SetUp, "Account", 0, ""},
        {ListMoment::SetUp, "Card:HPP", 1, "3- 4- 5- 6- 7- 12-"},
        {ListMoment::SetUp, "CARD:hpp", 1, "3- 4- 5- 6- 7- 12-"},
        {ListMoment::SetUp, "Account", 1, "4- 5- 6- 7- 10- 12-"},  // card and ISP stay
        {ListMoment::SetUp, "Account", 2, ""},
        {ListMoment::SetUp, "", 1, "3- 4- 5- 6- 7- 10- 12-"},
        {ListMoment::AfterDownload, "Account", 1, "1- 2- 3+ 4- 5- 6- 7- 10- 12-"},
        {ListMoment::AfterDownload, "Account", 0, "1+ 2+ 3+ 4+ 5+ 6+ 7+ 10+ 12+"},
        {ListMoment::AfterDownload, "VCARD:sec", 1, "1+ 2+ 3- 4- 5- 6- 7+ 10- 12-"},
        {ListMoment::AfterDownload, kFullList, 1, "1+ 2+ 3+ 4+ 5+ 6+ 7+ 10+ 12+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Buttons(ApplyMethodList(c.moment, c.list, c.option)), c.changes)
            << (c.moment == ListMoment::SetUp ? "set-up " : "after download ") << c.list << " / " << c.option;
}

TEST(ApplyMethodList, PointAccumulationBesideAPlainCardPayment)
{
    // The point button shows only for a Card payment with combined 0 and "OCB" in the accept text,
    // in upper case. "ocb" does not count.
    const struct {
        MethodNumber loaded;
        int32_t combined;
        const char* accept;
        bool shown;
    } cases[] = {
        {method::Card, 0, "OCB", true},
        {method::Card, 0, "VERIFY:OCB:NOSELF", true},
        {method::Card, 0, "ocb", false},
        {method::Card, 0, "", false},
        {method::Card, 1, "OCB", false},
        {method::Isp, 0, "OCB", false},
        {method::OcbPoint, 0, "OCB", false},
        {method::PointAccumulation, 0, "OCB", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointAccumulationShown(c.loaded, c.combined, c.accept), c.shown)
            << c.loaded << " / " << c.combined << " / " << c.accept;
}

TEST(MethodSettings, ReplyValuesWithTheirDefaults)
{
    // An empty reply gives the defaults with fromReply false, and any other reply sets fromReply.
    // An absent or empty paymethod keeps kFullList, and an empty acceptmethod keeps
    // "VERIFY:NOSELF". The option skips leading blanks, ignores trailing text and stops at
    // INT_MAX; negatives are kept and non-numbers give 0.
    const struct {
        const char* reply;
        const char* list;
        int32_t option;
        const char* accept;
        bool fromReply;
    } cases[] = {
        {"", kFullList, 0, "VERIFY:NOSELF", false},
        {"option=1|paymethod=Card:HPP|acceptmethod=|name=Shop", "Card:HPP", 1, "VERIFY:NOSELF", true},
        {"option=|paymethod=|acceptmethod=X:Y", kFullList, 0, "X:Y", true},
        {"name=Shop", kFullList, 0, "VERIFY:NOSELF", true},
        {"option=abc|paymethod=HPP", "HPP", 0, "VERIFY:NOSELF", true},
        {"option= 1|paymethod=HPP", "HPP", 1, "VERIFY:NOSELF", true},
        {"option=1x", kFullList, 1, "VERIFY:NOSELF", true},
        {"option=99999999999", kFullList, INT_MAX, "VERIFY:NOSELF", true},
        {"option=-1", kFullList, -1, "VERIFY:NOSELF", true},
        // No "=" and no "|": what the reply search gives, and nothing more.
        {"garbage", kFullList, 0, "VERIFY:NOSELF", true},
        {"paymethod", "paymethod", 0, "VERIFY:NOSELF", true},
        {"gopaymethod=X|paymethod=Y", "X", 0, "VERIFY:NOSELF", true},
    };
    for (const auto& c : cases) {
        const MethodSettings s = ReadMethodSettings(c.reply);
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(s.methodList, c.list);
        EXPECT_EQ(s.optionFlag, c.option);
        EXPECT_EQ(s.acceptOptions, c.accept);
        EXPECT_EQ(s.fromReply, c.fromReply);
    }
}

TEST(MethodSettings, HugeReply)
{
    std::string body = "option=1|paymethod=";
    // 131072 copies of the 8-byte "Account:" make 1,048,576 bytes, plus "HPP", giving a list
    // length of (1 << 20) + 3. At SetUp this keeps card, ISP, account and phone enabled.
    for (int i = 0; i < (1 << 20) / 8; ++i)
        body += "Account:";
    body += "HPP|acceptmethod=VERIFY";
    const MethodSettings s = ReadMethodSettings(CString(body));
    EXPECT_EQ(s.optionFlag, 1);
    EXPECT_EQ(s.methodList.GetLength(), (1 << 20) + 3);
    EXPECT_EQ(s.acceptOptions, "VERIFY");
    EXPECT_EQ(Buttons(ApplyMethodList(ListMoment::SetUp, s.methodList, s.optionFlag)), "4- 5- 6- 7- 12-");

    // 1 MiB of 'Q' contains no key, so the list and option keep their defaults.
    const MethodSettings bare = ReadMethodSettings(CString(std::string(1 << 20, 'Q')));
    EXPECT_EQ(bare.methodList, kFullList);
    EXPECT_EQ(bare.optionFlag, 0);
}

// The rules chained as the window runs them on opening.
TEST(MethodRules, NoReplyOffersEveryMethod)
{
    // An empty reply gives the full list, which nothing prunes, so no button changes. All nine
    // methods pass the gate, and the window starts on card.
    const MethodSettings s = ReadMethodSettings("");
    GateFacts facts;
    facts.methodList = PruneMethodList(s.methodList, "");
    EXPECT_EQ(Buttons(ApplyMethodList(ListMoment::SetUp, facts.methodList, s.optionFlag)), "");
    for (MethodNumber n : kNinePayments)
        EXPECT_EQ(MethodGate(n, facts).outcome, GateOutcome::Pass) << n;
    EXPECT_EQ(FirstMethod("", ""), method::Card);
}

TEST(MethodRules, ChargingPageRefusesNetimoneyAfterThePrune)
{
    // The prune removes "ZANcard". The gate then refuses Netimoney with the charging-page message,
    // while the phone still passes.
    const MethodSettings s = ReadMethodSettings("option=0|paymethod=Card:ZANcard:HPP");
    GateFacts facts;
    facts.acceptText = "NETICHARGE";
    facts.methodList = PruneMethodList(s.methodList, facts.acceptText);
    EXPECT_EQ(facts.methodList, "Card:HPP");
    EXPECT_EQ(MethodGate(method::Netimoney, facts).message.text,
              "죄송합니다. [네티머니] 충전페이지에서는 [네티머니]를 사용하실 수 없습니다. ");
    EXPECT_EQ(MethodGate(method::MobilePhone, facts).outcome, GateOutcome::Pass);
}

TEST(MethodRules, EnforcedListWithoutCardHoldsCardOnlyAfterTheFirstDownload)
{
    // With option 1 and no card in the list, card and ISP stay enabled at set-up but are disabled
    // after the download.
    const MethodSettings s = ReadMethodSettings("option=1|paymethod=Account:HPP");
    EXPECT_EQ(Buttons(ApplyMethodList(ListMoment::SetUp, s.methodList, s.optionFlag)), "4- 5- 6- 7- 12-");
    EXPECT_EQ(Buttons(ApplyMethodList(ListMoment::AfterDownload, s.methodList, s.optionFlag)),
              "1- 2- 3+ 4- 5- 6- 7- 10+ 12-");
    // The window still opens on the card method, which the gate refuses.
    GateFacts facts;
    facts.methodList = s.methodList;
    EXPECT_EQ(MethodGate(FirstMethod("", ""), facts).outcome, GateOutcome::Refused);
}

TEST(MethodRules, LeftoverSecuritiesKindStartsOnARefusedMethod)
{
    GateFacts facts;
    // A forced "zancard" with kind "40" starts on Securities. The gate reads the same code as
    // Netimoney's, so it refuses Securities with a message naming Netimoney, while Netimoney
    // itself passes.
    facts.forcedMethod = "zancard";
    facts.methodList = kFullList;
    const MethodNumber first = FirstMethod(facts.forcedMethod, "40");
    EXPECT_EQ(first, method::Securities);
    EXPECT_EQ(MethodGate(first, facts).message.text,
              "죄송합니다. 고객님께서는 [네티머니]결제 중입니다. 다른 지불수단으로 이동하실 수 없습니다.");
    EXPECT_EQ(MethodGate(method::Netimoney, facts).outcome, GateOutcome::Pass);
}

}  // namespace
