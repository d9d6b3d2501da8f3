/*
 * Implements the two alias dialogs. The input dialog checks a typed alias against the storage rule
 * before it accepts it. The choice dialog fills its list from the user-info file and preselects
 * the file's current alias. Each dialog sets m_alias only on the path that ends with IDOK.
 */
#include "crypt/wallet/AliasDialogs.h"

#include <utility>

#include "crypt/res/WalletDialogs.h"
#include "crypt/wallet/AliasRule.h"
#include "crypt/wallet/UserInfoFile.h"
#include "fx/ui/ComboBox.h"

namespace zan::crypt::wallet {

AliasInputDialog::AliasInputDialog() : WalletDialog(res::IDD_ALIAS_INPUT, res::IDC_INPUT_EXAMPLE) {}

void AliasInputDialog::OnOK()
{
    CString alias = GetDlgItemText(res::IDC_ALIAS);
    AliasProblem problem = CheckAlias(alias.view());
    if (problem != AliasProblem::None) {
        // An empty alias is refused without the exclamation icon; a too-long or unstorable one
        // gets the icon.
        unsigned style = problem == AliasProblem::Empty ? fx::MB_OK : fx::MB_OK | fx::MB_ICONEXCLAMATION;
        Refuse(AliasProblemMessage(problem), style, res::IDC_ALIAS);
        return;
    }
    m_alias = alias;
    EndDialog(fx::IDOK);
}

AliasChoiceDialog::AliasChoiceDialog(CString userInfoPath)
    : WalletDialog(res::IDD_ALIAS_CHOICE, res::IDC_CHOICE_EXAMPLE), m_userInfoPath(std::move(userInfoPath))
{
}

bool AliasChoiceDialog::OnInitDialog()
{
    WalletDialog::OnInitDialog();
    Window* listWindow = GetDlgItem(res::IDC_ALIAS_LIST);
    if (!listWindow)
        return true;
    fx::ComboBox list(listWindow);
    UserInfoFile file(m_userInfoPath);
    for (const CString& entry : file.ListEntries())
        if (!entry.IsEmpty())
            list.AddString(FromStoredForm(entry));
    list.SetCurSel(-1);  // adding items selects none of them by itself
    CString current = FromStoredForm(file.Current());
    if (!current.IsEmpty()) {
        listWindow->SetWindowText(current);
        // From the second item on, wrapping round; no match clears the text.
        list.SetCurSel(list.FindStringExact(0, current));
    }
    return true;
}

void AliasChoiceDialog::OnOK()
{
    fx::ComboBox list(GetDlgItem(res::IDC_ALIAS_LIST));
    int selected = list.GetCurSel();
    // When nothing is selected, text typed into the drop-down is ignored; only a listed item
    // counts.
    CString alias = selected >= 0 ? list.GetLBText(selected) : CString();
    if (alias.IsEmpty()) {
        // Having no choice ends the dialog as a cancel and leaves m_alias as it was.
        EndDialog(fx::IDCANCEL);
        return;
    }
    m_alias = alias;
    EndDialog(fx::IDOK);
}

}  // namespace zan::crypt::wallet
