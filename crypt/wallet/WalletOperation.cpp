#include "crypt/wallet/WalletOperation.h"

#include "crypt/wallet/WalletPlace.h"
#include "crypt/wallet/WalletWorker.h"
#include "zan/Records.h"

namespace zan::crypt::wallet {

namespace {
constexpr int kSaveBuyerInfo = 2;
constexpr int kLoadBuyerInfo = 3;
}  // namespace

int RunOperation(PaySession* session, BuyerInfo* buyer, int operation)
{
    if (operation != kSaveBuyerInfo && operation != kLoadBuyerInfo)
        return 1;
    if (!session || !buyer)
        return 0;
    session->walletOwner = WalletOwner();
    WalletWorker worker(*session, *buyer);
    if (!worker.UnlockWallet())
        return 0;
    return operation == kSaveBuyerInfo ? worker.SaveToWallet() : worker.LoadFromWallet();
}

}  // namespace zan::crypt::wallet
