/*
 * Builds each of the four wallet dialogs without running it, saves a picture of it into the given
 * folder and destroys it again, answering how many pictures were saved.
 */
#include "crypt/wallet/WalletGallery.h"

#include <memory>
#include <string>

#include "crypt/wallet/AliasDialogs.h"
#include "crypt/wallet/PasswordDialogs.h"
#include "crypt/wallet/WalletPlace.h"
#include "zan/Records.h"

namespace zan::crypt::wallet {

namespace {
// A dialog that cannot be created counts as not written; the bool result adds 0 or 1 to the
// caller's count.
bool render(WalletDialog& dialog, const std::string& dir, const char* name)
{
    if (!dialog.Create())
        return false;
    bool saved = dialog.SaveImage((dir + "/" + name).c_str());
    dialog.DestroyWindow();
    return saved;
}
}  // namespace

int RenderGallery(const char* dir)
{
    if (!dir)
        return 0;
    const std::string folder(dir);
    // The password dialogs need a session; only its owner is filled in, the same way RunOperation
    // does it, before they are built.
    auto session = std::make_unique<PaySession>();
    session->walletOwner = WalletOwner();

    int written = 0;
    AliasInputDialog aliasInput;
    written += render(aliasInput, folder, "wallet-alias-input.png");
    AliasChoiceDialog aliasChoice("");
    written += render(aliasChoice, folder, "wallet-alias-choice.png");
    PasswordSetDialog passwordSet(*session);
    written += render(passwordSet, folder, "wallet-password-set.png");
    PasswordEntryDialog passwordEntry(*session);
    written += render(passwordEntry, folder, "wallet-password-entry.png");
    return written;
}

}  // namespace zan::crypt::wallet
