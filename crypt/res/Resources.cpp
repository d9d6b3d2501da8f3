/*
 * Bundles ZANcrypt32's images and its five dialog templates (the wallet's four and the receipt)
 * into one ModuleResources record under the crypt library's name.
 */
#include "crypt/res/Resources.h"

#include <iterator>

#include "crypt/res/ReceiptDialog.h"
#include "crypt/res/WalletDialogs.h"
#include "zan/Protocol.h"
#include "zanres/CryptImages.h"

namespace zan::crypt {

namespace {

const fx::DialogTemplate* const kDialogs[] = {
    &wallet::res::kAliasInputDialog,
    &wallet::res::kPasswordSetDialog,
    &wallet::res::kPasswordEntryDialog,
    &wallet::res::kAliasChoiceDialog,
    &receipt::res::kReceiptDialog,
};

}  // namespace

const fx::ModuleResources kResources{zan::kCryptLibrary, zanres::kCryptImages, kDialogs};

}  // namespace zan::crypt
