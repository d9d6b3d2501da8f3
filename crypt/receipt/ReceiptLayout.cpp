/*
 * Turns the derived receipt texts into a plan. Goods, amount and method always come first, then
 * the rows of the texts' layout, some under titles that replace the template's labels, plus a
 * vertical shift chosen by layout. The dialog applies the plan to the template's controls in the
 * order the rows are listed.
 */
#include "crypt/receipt/ReceiptLayout.h"

#include "crypt/receipt/ReceiptControls.h"
#include "crypt/receipt/ReceiptFixedTexts.h"

namespace zan::crypt::receipt {

namespace {

// Pixels the first rows move down: 30 for the OCB point and Nemo layouts, 32 for phone, 25 for
// every other layout, including no layout.
int ShiftOf(int layout)
{
    switch (layout) {
    case kOcbPointLayout:
    case kNemoLayout:
        return 30;
    case kPhoneLayout:
        return 32;
    default:
        return 25;
    }
}

}  // namespace

ReceiptPlan PlanReceipt(const ReceiptTexts& t)
{
    using namespace ids;
    ReceiptPlan plan;
    plan.shift = ShiftOf(t.layout);
    auto& rows = plan.rows;
    rows.push_back({kGoodsLabel, kGoods, nullptr, t.goods});
    // The amount is always drawn in red.
    rows.push_back({kAmountLabel, kAmount, nullptr, t.amount, Ink::Red});
    rows.push_back({kMethodLabel, kMethod, nullptr, t.method});

    // Two rows high: the Netimoney split has two lines, and the card and
    // points split is wider than one row of the value column.
    const ReceiptRow composite{kCompositeLabel, kComposite, nullptr, t.composite, Ink::Red, 2};
    const ReceiptRow cardKind{kCardKindLabel, kCardKind, nullptr, t.cardKind};
    const ReceiptRow cardNumber{kCardNumberLabel, kCardNumber, nullptr, t.cardNumber, Ink::Blue};
    const ReceiptRow expiry{kExpiryLabel, kExpiry, nullptr, t.expiry};
    const ReceiptRow instalment{kInstalmentLabel, kInstalment, nullptr, t.instalment, Ink::Blue};
    const ReceiptRow ocbNumber{kOcbNumberLabel, kOcbNumber, nullptr, t.ocbNumber};
    // Takes the row by value, so each retitled copy leaves the shared row unchanged for the other
    // layouts.
    auto retitled = [](ReceiptRow row, const char* title) {
        row.title = title;
        return row;
    };

    switch (t.layout) {
    case kCardLayout:
        // Card example: OCBpay gives goods, amount, method, composite, card kind, number, expiry,
        // instalment and OCB number; OCBplus drops the composite and adds an OK Cashbag accumulate
        // row before the OCB number.
        if (t.ocbMode == kOcbPay)
            rows.push_back(composite);
        rows.insert(rows.end(), {cardKind, cardNumber, expiry, instalment});
        if (t.ocbMode == kOcbPlus)
            rows.push_back({kOcbAccumulateLabel, kOcbAccumulate, nullptr, "OK Cashbag"});
        if (t.ocbMode != kOcbNone)
            rows.push_back(ocbNumber);
        break;
    case kIspLayout:
        rows.push_back(retitled(cardKind, texts::kIspCardTitle));
        rows.push_back(instalment);
        break;
    case kAccountLayout:
        rows.push_back(retitled(cardKind, texts::kBankTitle));
        rows.push_back(retitled(cardNumber, texts::kAccountNumberTitle));
        plan.accountNotes = true;
        break;
    case kNetimoneyLayout:
        rows.push_back(composite);
        rows.push_back(retitled(cardNumber, texts::kNetimoneyNumberTitle));
        break;
    case kOcbPointLayout:
        rows.push_back(retitled(cardNumber, texts::kCardNumberTitle));
        break;
    case kSecuritiesLayout:
        rows.push_back(retitled(cardNumber, texts::kSecuritiesNumberTitle));
        break;
    case kPhoneLayout:
        rows.push_back(retitled(cardNumber, texts::kPhoneNumberTitle));
        // The phone approval number reuses the expiry row's controls under the approval title.
        rows.push_back(retitled({kExpiryLabel, kExpiry, nullptr, t.approval}, texts::kApprovalTitle));
        break;
    case kNemoLayout:
        rows.push_back(retitled(cardNumber, "Nemo ID:"));
        break;
    // With no layout, only goods, amount and method are shown.
    default:
        break;
    }
    return plan;
}

}  // namespace zan::crypt::receipt
