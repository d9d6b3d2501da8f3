/*
 * Runs one wallet operation: sets the session's owner, unlocks the wallet, then saves or loads
 * through a WalletWorker, answering 1 or 0.
 */
#include "crypt/wallet/WalletOperation.h"

#include "crypt/wallet/WalletPlace.h"
#include "crypt/wallet/WalletWorker.h"
#include "zan/Protocol.h"
#include "zan/Records.h"

namespace zan::crypt::wallet {

int RunOperation(PaySession* session, BuyerInfo* buyer, int operation)
{
    // Any other operation code answers 1 without touching anything.
    if (operation != walletop::SaveToWallet && operation != walletop::LoadFromWallet)
        return 1;
    if (!session || !buyer)
        return 0;
    session->walletOwner = WalletOwner();
    WalletWorker worker(*session, *buyer);
    if (!worker.UnlockWallet())
        return 0;
    return operation == walletop::SaveToWallet ? worker.SaveToWallet() : worker.LoadFromWallet();
}

}  // namespace zan::crypt::wallet
