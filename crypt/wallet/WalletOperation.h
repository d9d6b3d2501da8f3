#pragma once
// The wallet operations behind LoadDLL2: 2 saves BuyerInfo into the wallet,
// 3 fills BuyerInfo from it. Answers the operation's truth value.

struct PaySession;
struct BuyerInfo;

namespace zan::crypt::wallet {

int RunOperation(PaySession* session, BuyerInfo* buyer, int operation);

}  // namespace zan::crypt::wallet
