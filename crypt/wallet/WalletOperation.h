#pragma once
// The wallet operations behind LoadDLL2: walletop::SaveToWallet saves
// BuyerInfo into the wallet, walletop::LoadFromWallet fills BuyerInfo from
// it. Answers the operation's truth value.

struct PaySession;
struct BuyerInfo;

namespace zan::wallet {

int RunOperation(PaySession* session, BuyerInfo* buyer, int operation);

}  // namespace zan::wallet
