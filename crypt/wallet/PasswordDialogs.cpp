#include "crypt/wallet/PasswordDialogs.h"

#include <utility>

#include "crypt/res/WalletDialogs.h"
#include "crypt/wallet/PasswordRule.h"
#include "crypt/wallet/PromptSplit.h"
#include "crypt/wallet/WalletTexts.h"
#include "zan/Records.h"

namespace zan::crypt::wallet {

PasswordSetDialog::PasswordSetDialog(PaySession& session, CString prompt)
    : WalletDialog(res::IDD_PASSWORD_SET, 0), m_session(session), m_prompt(std::move(prompt))
{
}

bool PasswordSetDialog::OnInitDialog()
{
    WalletDialog::OnInitDialog();
    SetDlgItemText(res::IDC_OWNER, m_session.walletOwner);
    if (!m_prompt.IsEmpty()) {
        auto [first, second] = SplitPrompt(m_prompt);
        SetDlgItemText(res::IDC_PROMPT_FIRST, first);
        SetDlgItemText(res::IDC_PROMPT_SECOND, second);
    }
    return true;
}

void PasswordSetDialog::OnOK()
{
    CString password = GetDlgItemText(res::IDC_PASSWORD);
    CString confirmation = GetDlgItemText(res::IDC_CONFIRMATION);
    switch (CheckNewPassword(password.view(), confirmation.view())) {
    case NewPasswordVerdict::LengthOrMismatch:
        Refuse(texts::kPasswordLength, fx::MB_OK,
               res::IDC_PASSWORD);
        return;
    case NewPasswordVerdict::RuleBroken:
        Refuse(texts::kPasswordRule,
               fx::MB_OK | fx::MB_ICONSTOP, res::IDC_PASSWORD);
        return;
    case NewPasswordVerdict::NotAKeyText:
        // The password is itself the key text that locks the wallet key text:
        // a byte the key does not take would leave the wallet under a weaker
        // key than the person chose.
        Refuse(texts::kPasswordNotAKeyText, fx::MB_OK | fx::MB_ICONSTOP, res::IDC_PASSWORD);
        return;
    case NewPasswordVerdict::Accepted:
        break;
    }
    m_session.walletPassword = password;
    EndDialog(fx::IDOK);
}

PasswordEntryDialog::PasswordEntryDialog(PaySession& session)
    : WalletDialog(res::IDD_PASSWORD_ENTRY, 0), m_session(session)
{
}

bool PasswordEntryDialog::OnInitDialog()
{
    WalletDialog::OnInitDialog();
    SetDlgItemText(res::IDC_OWNER, m_session.walletOwner);
    return true;
}

bool PasswordEntryDialog::OnCommand(int id, int code, Window* control)
{
    if (id != res::IDC_CHANGE)
        return WalletDialog::OnCommand(id, code, control);
    CString password = GetDlgItemText(res::IDC_PASSWORD);
    if (password.IsEmpty()) {
        Refuse(texts::kOldPasswordWrong, fx::MB_OK, res::IDC_PASSWORD);
        return true;
    }
    // The present password comes back first; the new one is asked for once
    // this one has opened the wallet.
    m_session.walletPassword = password;
    EndDialog(kChangeRequest);
    return true;
}

void PasswordEntryDialog::OnOK()
{
    m_session.walletPassword = GetDlgItemText(res::IDC_PASSWORD);
    EndDialog(fx::IDOK);
}

void PasswordEntryDialog::OnCancel()
{
    m_session.walletPassword.Empty();
    EndDialog(fx::IDCANCEL);
}

}  // namespace zan::crypt::wallet
