#pragma once
// What the four wallet dialogs share: the wallet icon, the OK and cancel
// buttons under their own ids (1003 and 1004; Enter, Escape and the close box
// reach the same handlers), and the blue example text some of them show.

#include "fx/ui/Dialog.h"

namespace zan::crypt::wallet {

class WalletDialog : public Dialog {
public:
    // `exampleId` is the control drawn as a blue example, or 0.
    WalletDialog(int templateId, int exampleId);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, Window* control) override;

    // Shows `text` in a message box, then puts the focus back into `focusId`.
    void Refuse(const char* text, unsigned style, int focusId);

private:
    int m_exampleId;
};

}  // namespace zan::crypt::wallet
