// ZANbank41.dll: the account transfer confirmed with the transfer password.
#include "BankModule.h"
#include "BankTexts.h"

namespace {

const zan::bank::BankVariant kVariant{
    "ZANbank41.dll",
    3400,
    zan::bank::texts::kCaption,
    {zan::bank::texts::kConfirmTitle, zan::bank::texts::kTransferPasswordLabel,
     zan::bank::texts::kTransferPasswordNote, zan::bank::texts::kBadTransferPassword,
     zan::bank::TransferPasswordValid, "password"},
};

// Lives as long as the library: its page goes when the library is released.
zan::bank::BankModule g_module(kVariant);

}  // namespace

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    return g_module.Load(window, hostArea, session, step);
}
