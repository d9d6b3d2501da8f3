/*
 * Derives every text the receipt can show from the session and the module's plain data. nameMethod
 * picks the method's name and layout, the helpers format each row's value for that layout, and
 * DeriveReceiptTexts collects them. Texts that do not depend on the layout are computed for every
 * payment; PlanReceipt decides which of them are shown.
 */
#include "crypt/receipt/ReceiptTexts.h"

#include "crypt/receipt/ReceiptFormats.h"
#include "zan/Records.h"

// The method names and the formats of the derived texts are Korean.
#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace zan::crypt::receipt {

namespace {

struct MethodName {
    const char* name;
    int layout;
};

// A ZANcard payment with a kind other than "00" or "40", and any unlisted method, gets an empty
// name and no layout.
MethodName nameMethod(const PaySession& session)
{
    const CString& method = session.payMethod;
    if (method == "Card")
        return {"신용카드", kCardLayout};
    if (method == "VCard")
        return {"ISP 서비스", kIspLayout};
    if (method == "Account")
        return {"계좌이체", kAccountLayout};
    if (method == "ZANcard" && session.cyberMoneyKind == "00")
        return {"네티머니", kNetimoneyLayout};
    if (method == "ZANcard" && session.cyberMoneyKind == "40")
        return {"증권계좌", kSecuritiesLayout};
    if (method == "HPP")
        return {"핸드폰 지불", kPhoneLayout};
    if (method == "OCBPoint")
        return {"Ok CashBag", kOcbPointLayout};
    if (method == "Nemo")
        return {"네모 지불", kNemoLayout};
    return {"", kNoLayout};
}

int ocbModeOf(const CString& option)
{
    if (option == "OCBpay")
        return kOcbPay;
    if (option == "OCBplus")
        return kOcbPlus;
    return kOcbNone;
}

CString expiry(const PaySession& session)
{
    // Empty only when both parts are empty; if one part is present, the text is still formatted
    // with the other left blank.
    if (session.cardExpiryYear.IsEmpty() && session.cardExpiryMonth.IsEmpty())
        return {};
    CString text;
    // Year "27" and month "08" become "2027년 08월": the year always gets "20" in front.
    text.Format("20%s년 %s월", session.cardExpiryYear.c_str(), session.cardExpiryMonth.c_str());
    return text;
}

CString instalment(const PaySession& session)
{
    if (session.cardQuota.IsEmpty())
        return {};
    if (session.cardQuota == "00")
        return "일시불";
    CString text;
    text.Format("%s개월", session.cardQuota.c_str());
    // An interest flag of "1" marks an interest-free instalment; any other value, including empty,
    // reads as an ordinary instalment.
    text += session.quotaInterest == "1" ? " (무이자 할부)" : " (일반 할부)";
    return text;
}

CString cardKind(const PaySession& session, int layout)
{
    switch (layout) {
    case kCardLayout:
        return CardIssuer(session.cardCode);
    case kIspLayout:
        return session.vCardName;
    case kAccountLayout:
        return BankName(session.requestBankCode, session.resultBankCode);
    default:
        return {};
    }
}

CString cardNumber(const PaySession& session, const CString& plainData, int layout)
{
    switch (layout) {
    case kCardLayout:
        return MaskCardNumber(session.cardNumber);
    case kNetimoneyLayout:
    case kSecuritiesLayout:
        return MaskCardNumber(session.prepaidCardNumber);
    case kAccountLayout:
        return MaskAccountNumber(session.accountNumber);
    case kPhoneLayout:
        // The phone and Nemo numbers come from the module's data, not from the session.
        return FormatPhoneNumber(ModuleValue(plainData, "hnumber"));
    case kNemoLayout:
        return FormatPhoneNumber(ModuleValue(plainData, "NemoID"));
    case kOcbPointLayout:
        return MaskCardNumber(session.ocbCardNumber);
    default:
        return {};
    }
}

CString composite(const PaySession& session, const CString& plainData, int layout, int ocbMode, const CString& word)
{
    CString text;
    if (layout == kNetimoneyLayout) {
        // Netimoney sample: price2=1233000 and price1=1500 give a first line with 1,233,000 and
        // the currency word, and a second line with 1,500 points.
        text.Format("네티머니 %s %s\n포인트    %s point", WithThousands(ModuleValue(plainData, "price2")).c_str(),
                    word.c_str(), WithThousands(ModuleValue(plainData, "price1")).c_str());
    } else if (ocbMode == kOcbPay) {
        // The card part is the session price, not the requested amount, followed by the OCB points
        // with the same currency word.
        text.Format("신용카드 %s%s OCB %s%s", WithThousands(session.price).c_str(), word.c_str(),
                    WithThousands(session.ocbPointAmount).c_str(), word.c_str());
    }
    return text;
}

}  // namespace

ReceiptTexts DeriveReceiptTexts(const PaySession& session, const CString& plainData)
{
    ReceiptTexts texts;
    const CString word = CurrencyWord(session.currency);
    const MethodName method = nameMethod(session);

    texts.goods = session.goodName;
    // An empty requested price leaves the amount empty rather than showing the currency word
    // alone.
    if (!session.requestedPrice.IsEmpty())
        texts.amount = WithThousands(session.requestedPrice) + word;
    texts.method = method.name;
    texts.layout = method.layout;
    texts.cardKind = cardKind(session, method.layout);
    texts.cardNumber = cardNumber(session, plainData, method.layout);
    texts.expiry = expiry(session);
    texts.instalment = instalment(session);
    // Masked whatever the OCB mode; the plan shows it only for card payments with an OCB option.
    texts.ocbNumber = MaskCardNumber(session.ocbCardNumber);
    texts.ocbMode = ocbModeOf(session.ocbPayOption);
    texts.composite = composite(session, plainData, method.layout, texts.ocbMode, word);
    if (method.layout == kPhoneLayout)
        texts.approval = ModuleValue(plainData, "authnumber");
    return texts;
}

}  // namespace zan::crypt::receipt
