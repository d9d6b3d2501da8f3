/*
 * Tests that PlanReceipt turns a layout number and point mode into ordered rows, retitled labels,
 * value inks, a vertical shift and the account-notes flag. Describe flattens each row into a
 * string, so whole plans compare as vectors. The shifts and row orders here match what the dialog
 * test measures in pixels.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crypt/receipt/ReceiptLayout.h"

namespace zan::crypt::receipt {
namespace {

// A row as "label:value" ids, with "=title" when the label is retitled.
std::string Describe(const ReceiptRow& row)
{
    std::string text = std::to_string(row.labelId) + ":" + std::to_string(row.valueId);
    if (row.title)
        text += std::string("=") + row.title;
    // A count is added only for rows other than one line, as in "1018:1017x2" for the two-line
    // composite row.
    if (row.lines != 1)
        text += "x" + std::to_string(row.lines);
    return text;
}

// Layout 0 keeps only the three leading rows. The shift is 25 except 30 for layouts 5 and 12 and
// 32 for layout 10, and only layout 3 adds the account notes.
TEST(ReceiptLayout, RowsShiftAndTitlesPerLayout)
{
    const std::string goods = "1019:1000", amount = "1020:1001", method = "1021:1002";
    const struct {
        int layout;
        int ocbMode;
        int shift;
        std::vector<std::string> below;  // rows after goods, amount and method
        bool notes;
    } cases[] = {
        {1, 0, 25, {"1011:1003", "1012:1004", "1013:1005", "1014:1006"}, false},
        {1, 1, 25, {"1018:1017x2", "1011:1003", "1012:1004", "1013:1005", "1014:1006", "1016:1008"}, false},
        {1, 2, 25, {"1011:1003", "1012:1004", "1013:1005", "1014:1006", "1015:1007", "1016:1008"}, false},
        {2, 0, 25, {"1011:1003=ISP 등록카드:", "1014:1006"}, false},
        {3, 0, 25, {"1011:1003=은행 종류 :", "1012:1004=계좌 번호:"}, true},
        {4, 0, 25, {"1018:1017x2", "1012:1004=네티머니 번호:"}, false},
        {5, 0, 30, {"1012:1004=카드 번호:"}, false},
        {7, 0, 25, {"1012:1004=증권계좌 번호:"}, false},
        {10, 0, 32, {"1012:1004=핸드폰 번호:", "1013:1005=승인번호:"}, false},
        {12, 0, 30, {"1012:1004=Nemo ID:"}, false},
        {0, 0, 25, {}, false},
        {2, 1, 25, {"1011:1003=ISP 등록카드:", "1014:1006"}, false},  // points join only a card payment
    };
    for (const auto& c : cases) {
        // Only layout and mode are set, so these cases compare row identity, not row values.
        ReceiptTexts texts;
        texts.layout = c.layout;
        texts.ocbMode = c.ocbMode;
        const ReceiptPlan plan = PlanReceipt(texts);
        std::vector<std::string> rows;
        for (const auto& row : plan.rows)
            rows.push_back(Describe(row));
        std::vector<std::string> expected{goods, amount, method};
        expected.insert(expected.end(), c.below.begin(), c.below.end());
        EXPECT_EQ(rows, expected) << "layout " << c.layout << " mode " << c.ocbMode;
        EXPECT_EQ(plan.shift, c.shift) << "layout " << c.layout;
        EXPECT_EQ(plan.accountNotes, c.notes) << "layout " << c.layout;
    }
}

TEST(ReceiptLayout, ValuesAndInks)
{
    ReceiptTexts t;
    t.layout = 10;
    t.goods = "g";
    t.amount = "1,000원";
    t.method = "핸드폰 지불";
    t.cardNumber = "010-1234-5678";
    t.approval = "4321";
    // The approval goes in row 1013 under its own title, and the expiry text set here must not
    // appear in it.
    t.expiry = "2005년 12월";  // the approval number takes the expiry row, not its text
    const ReceiptPlan plan = PlanReceipt(t);
    ASSERT_EQ(plan.rows.size(), 5u);
    EXPECT_EQ(plan.rows[1].value, CString("1,000원"));
    // Red is used for the amount and blue for the number, while the approval keeps plain ink.
    EXPECT_EQ(plan.rows[1].ink, Ink::Red);
    EXPECT_EQ(plan.rows[3].value, CString("010-1234-5678"));
    EXPECT_EQ(plan.rows[3].ink, Ink::Blue);
    EXPECT_EQ(plan.rows[4].value, CString("4321"));
    EXPECT_EQ(plan.rows[4].ink, Ink::Plain);

    t.layout = 1;
    t.ocbMode = 2;
    const ReceiptPlan card = PlanReceipt(t);
    // Index 7 is the 1015 accumulation row, after goods, amount, method and 1011 to 1014. It reads
    // "OK Cashbag" whatever the texts hold.
    EXPECT_EQ(card.rows[7].value, CString("OK Cashbag"));
}

}  // namespace
}  // namespace zan::crypt::receipt
