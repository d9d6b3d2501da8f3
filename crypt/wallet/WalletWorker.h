#pragma once
// One wallet operation on the records of the open payment: unlock the wallet
// (creating it on first use), then save BuyerInfo under an alias or fill
// BuyerInfo from a saved alias. The wallet state lives in the PaySession, so
// a second operation in the same payment asks for no password.

#include "crypt/wallet/WalletPlace.h"

struct PaySession;
struct BuyerInfo;

namespace zan::crypt::wallet {

class WalletWorker {
public:
    WalletWorker(PaySession& session, BuyerInfo& buyer) : m_session(session), m_buyer(buyer) {}

    int UnlockWallet();
    int SaveToWallet();
    int LoadFromWallet();

private:
    int createWallet();
    int enterPassword();
    int renewPassword();

    WalletPlace m_place;
    PaySession& m_session;
    BuyerInfo& m_buyer;
};

}  // namespace zan::crypt::wallet
