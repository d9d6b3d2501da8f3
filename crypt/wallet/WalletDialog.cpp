/*
 * Base for the wallet dialogs: on opening it sets the wallet icon and colours the example control,
 * it sends both the resource OK/cancel ids and the standard IDOK/IDCANCEL to OnOK and OnCancel,
 * and Refuse shows a message box before returning the focus to a field.
 */
#include "crypt/wallet/WalletDialog.h"

#include "crypt/res/WalletDialogs.h"
#include "fx/MessageBox.h"

namespace zan::crypt::wallet {

WalletDialog::WalletDialog(int templateId, int exampleId) : Dialog(templateId), m_exampleId(exampleId) {}

bool WalletDialog::OnInitDialog()
{
    SetIcon(res::IDI_WALLET);
    // An example id of 0 means the dialog has no example; a control that cannot be found is
    // skipped too.
    if (m_exampleId != 0) {
        if (Window* example = GetDlgItem(m_exampleId)) {
            example->SetTextColor(fx::RGB(0, 0, 255));
            example->SetBackgroundColor(fx::GetSysColor(fx::COLOR_ACTIVEBORDER));
        }
    }
    return true;
}

bool WalletDialog::OnCommand(int id, int code, Window* control)
{
    switch (id) {
    case res::IDC_OK:
    case fx::IDOK:
        OnOK();
        return true;
    case res::IDC_CANCEL:
    case fx::IDCANCEL:
        OnCancel();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

void WalletDialog::Refuse(const char* text, unsigned style, int focusId)
{
    fx::AfxMessageBox(text, style);
    if (Window* field = GetDlgItem(focusId))
        field->SetFocus();
}

}  // namespace zan::crypt::wallet
