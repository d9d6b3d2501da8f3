#pragma once
// The wallet operations behind LoadDLL2: walletop::SaveToWallet saves
// BuyerInfo into the wallet, walletop::LoadFromWallet fills BuyerInfo from
// it. Answers the operation's truth value.

struct PaySession;
struct BuyerInfo;

namespace zan::crypt::wallet {

int RunOperation(PaySession* session, BuyerInfo* buyer, int operation);

}  // namespace zan::crypt::wallet
