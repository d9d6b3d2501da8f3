#pragma once
// The two Wallet Password dialogs. Both show the wallet owner and hand the
// entered password back into the session's wallet state when they close.

#include "crypt/wallet/WalletDialog.h"
#include "fx/CString.h"

struct PaySession;

namespace zan::crypt::wallet {

// PasswordEntryDialog's end code when the person asks to change the password.
constexpr int kChangeRequest = 99;

class PasswordSetDialog : public WalletDialog {
public:
    // `prompt`, when not empty, replaces the two lines after the owner's name.
    PasswordSetDialog(PaySession& session, CString prompt = {});

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    PaySession& m_session;
    CString m_prompt;
};

class PasswordEntryDialog : public WalletDialog {
public:
    explicit PasswordEntryDialog(PaySession& session);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, Window* control) override;
    void OnOK() override;
    void OnCancel() override;

private:
    PaySession& m_session;
};

}  // namespace zan::crypt::wallet
