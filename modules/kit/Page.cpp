/*
 * Implements the page's helpers and its message dispatch: boxes and notifications go to the
 * payment window, and that window's OK, Cancel, Back and Next messages reach the virtual handlers.
 * SessionPage fills an instalment list from the session and returns the months in the same order
 * as the list.
 */
#include "modules/kit/Page.h"

#include "fx/MessageBox.h"
#include "fx/ui/ComboBox.h"
#include "modules/kit/Instalments.h"
#include "zan/Records.h"

namespace zan::modkit {

Page::Page(int templateId, Window* paymentWindow, const char* caption)
    : Dialog(templateId), m_paymentWindow(paymentWindow), m_caption(caption)
{
}

void Page::Focus(int id)
{
    if (Window* control = GetDlgItem(id))
        control->SetFocus();
}

int Page::Tell(const char* text, unsigned style) const
{
    return fx::MessageBox(m_paymentWindow, text, m_caption, style);
}

bool Page::Refuse(const char* text, int focusId)
{
    Tell(text);
    // An id of 0 leaves the focus where it is.
    if (focusId)
        Focus(focusId);
    return false;
}

void Page::Notify(uintptr_t code, intptr_t argument) const
{
    if (m_paymentWindow)
        fx::SendMessage(m_paymentWindow, zan::module::kNotify, code, argument);
}

intptr_t Page::WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    // Each of the four module messages answers 1 or 0 from its handler; every other message gets
    // the dialog's own processing.
    switch (message) {
    case zan::module::kOk:
        return OnPageOk() ? 1 : 0;
    case zan::module::kCancel:
        return OnPageCancel() ? 1 : 0;
    case zan::module::kBack:
        return OnPageBack() ? 1 : 0;
    case zan::module::kNext:
        return OnPageNext() ? 1 : 0;
    default:
        return Dialog::WindowProc(message, wParam, lParam);
    }
}

std::vector<std::string> SessionPage::ShowInstalments(int comboId)
{
    const bool noInterest = m_session.noInterest != 0;
    // The list entries are added in the vector's order, so the selected index also indexes the
    // returned months; index 0 is lump sum "00".
    std::vector<std::string> months = InstalmentMonths(m_session.quotaBase.view());
    fx::ComboBox list(GetDlgItem(comboId));
    for (const std::string& m : months)
        list.AddString(InstalmentLabel(m, noInterest).c_str());
    list.SetCurSel(0);
    return months;
}

}  // namespace zan::modkit
