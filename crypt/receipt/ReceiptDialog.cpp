/*
 * Builds the receipt dialog on its skinned template. OnInitDialog sets the background and the two
 * image buttons, blanks every value and hides every optional row, then applies the plan from
 * PlanReceipt to move, title, fill and show only the rows the layout needs, and finally moves the
 * dialog over the host window. Hiding must come before the plan so that rows the plan leaves out
 * stay hidden and empty.
 */
#include "crypt/receipt/ReceiptDialog.h"

#include "crypt/receipt/ReceiptControls.h"

namespace zan::crypt::receipt {

namespace {

constexpr fx::COLORREF kRed = fx::RGB(255, 0, 0);
constexpr fx::COLORREF kBlue = fx::RGB(0, 0, 255);
// Passed with each button image as its key colour.
constexpr fx::COLORREF kMagentaKey = fx::RGB(255, 0, 255);

// Every row below goods, amount and method, hidden until a layout needs it.
constexpr int kRowControls[] = {
    ids::kCompositeLabel,  ids::kComposite,     ids::kCardKindLabel, ids::kCardKind,   ids::kCardNumberLabel,
    ids::kCardNumber,      ids::kExpiryLabel,   ids::kExpiry,        ids::kInstalmentLabel, ids::kInstalment,
    ids::kOcbAccumulateLabel, ids::kOcbAccumulate, ids::kOcbNumberLabel, ids::kOcbNumber, ids::kNote1,
    ids::kNote2,           ids::kNote3,
};
constexpr int kValueControls[] = {
    ids::kGoods,  ids::kAmount,     ids::kMethod,        ids::kComposite, ids::kCardKind,
    ids::kCardNumber, ids::kExpiry, ids::kInstalment,    ids::kOcbAccumulate, ids::kOcbNumber,
};

// The buttons' background: the button face lightened by 30 in each
// channel, added as one number; only the low 24 bits make a colour.
fx::COLORREF ButtonBackground()
{
    // For a face of RGB(200, 200, 200) this gives RGB(230, 230, 230).
    return (fx::GetSysColor(fx::COLOR_BTNFACE) + fx::RGB(30, 30, 30)) & 0xFFFFFF;
}

}  // namespace

ReceiptDialog::ReceiptDialog(const ReceiptTexts& texts, Window* placeOver)
    : zan::skin::SkinDialog(ids::kDialog, nullptr), m_texts(texts), m_placeOver(placeOver)
{
}

bool ReceiptDialog::OnInitDialog()
{
    // The base set-up runs before any control of the template is touched.
    zan::skin::SkinDialog::OnInitDialog();
    SetBackground(ids::kBackground, zan::skin::kDrawCenter);
    SetUpButton(m_ok, ids::kOk, ids::kOkIn, ids::kOkOut);
    SetUpButton(m_cancel, ids::kCancel, ids::kCancelIn, ids::kCancelOut);
    // Blanks and hides first, so a row the plan leaves out shows neither a template text nor an
    // old value.
    HideRows();
    ApplyPlan(PlanReceipt(m_texts));
    PlaceOverHostArea();
    return true;
}

void ReceiptDialog::SetUpButton(zan::skin::SkinButton& button, int id, int inImage, int outImage)
{
    button.Attach(id, this);
    button.SetImages(inImage, kMagentaKey, outImage, kMagentaKey);
    button.SetCursor(ids::kHandCursor);
    button.SetDrawBorder(false, false);
    button.SetColor(zan::skin::kColorBackgroundIn, ButtonBackground(), false);
    button.SetColor(zan::skin::kColorBackgroundOut, ButtonBackground(), false);
}

void ReceiptDialog::HideRows()
{
    // Only values are blanked; labels keep the template's text unless a row gives a title.
    for (int id : kValueControls)
        SetDlgItemText(id, "");
    // Goods, amount and method are never hidden here; the plan shows the rest row by row.
    for (int id : kRowControls) {
        if (Window* control = GetDlgItem(id))
            control->ShowWindow(fx::SW_HIDE);
    }
}

void ReceiptDialog::ApplyPlan(const ReceiptPlan& plan)
{
    Window* goods = GetDlgItem(ids::kGoodsLabel);
    Window* amount = GetDlgItem(ids::kAmountLabel);
    // Without both anchor labels there is no row pitch, so no plan is applied and every optional
    // row stays hidden.
    if (!goods || !amount)
        return;
    // Rows follow one another at the template's row pitch.
    const int pitch = amount->GetRectInParent().top - goods->GetRectInParent().top;
    // Example: goods label at 40 and amount label at 60 give a pitch of 20; with a shift of 25,
    // goods goes to 65, amount to 85, method to 105, and a two-line composite row at 125 takes 40
    // pixels, so the next row starts at 165.
    int top = goods->GetRectInParent().top + plan.shift;
    for (const ReceiptRow& row : plan.rows) {
        Window* label = GetDlgItem(row.labelId);
        Window* value = GetDlgItem(row.valueId);
        // A row whose controls are missing from the template is skipped without taking a place, so
        // later rows close up.
        if (!label || !value)
            continue;
        const Rect labelRect = label->GetRectInParent();
        const Rect valueRect = value->GetRectInParent();
        label->MoveWindow(labelRect.left, top, labelRect.width(), labelRect.height());
        // Only the value grows for a multi-line row; the label keeps one row's height.
        value->MoveWindow(valueRect.left, top, valueRect.width(), valueRect.height() * row.lines);
        if (row.title)
            label->SetWindowText(row.title);
        value->SetWindowText(row.value);
        // Plain ink leaves the control's colour as it is.
        if (row.ink == Ink::Red)
            value->SetTextColor(kRed);
        else if (row.ink == Ink::Blue)
            value->SetTextColor(kBlue);
        label->ShowWindow(fx::SW_SHOW);
        value->ShowWindow(fx::SW_SHOW);
        top += pitch * row.lines;
    }
    // The notes keep their template positions; they are not moved with the rows.
    if (plan.accountNotes) {
        for (int id : {ids::kNote1, ids::kNote2, ids::kNote3}) {
            if (Window* note = GetDlgItem(id))
                note->ShowWindow(fx::SW_SHOW);
        }
    }
}

void ReceiptDialog::PlaceOverHostArea()
{
    // Without a live host window the dialog keeps its template position and size.
    if (!m_placeOver || !m_placeOver->IsWindow())
        return;
    // Over the module area, reaching down over the payment window's buttons.
    const Rect area = m_placeOver->GetWindowRect();
    // Two pixels below the area's top, four narrower and 23 taller than the area.
    MoveWindow(area.left, area.top + 2, area.width() - 4, area.height() + 23);
}

}  // namespace zan::crypt::receipt
