#pragma once
// The two alias dialogs: the name to save the details under, and the choice
// among the names saved before.

#include "crypt/wallet/WalletDialog.h"
#include "fx/CString.h"

namespace zan::crypt::wallet {

class AliasInputDialog : public WalletDialog {
public:
    AliasInputDialog();
    const CString& Alias() const { return m_alias; }

protected:
    void OnOK() override;

private:
    CString m_alias;
};

class AliasChoiceDialog : public WalletDialog {
public:
    explicit AliasChoiceDialog(CString userInfoPath);
    const CString& Alias() const { return m_alias; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CString m_userInfoPath;
    CString m_alias;
};

}  // namespace zan::crypt::wallet
