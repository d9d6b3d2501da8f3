#pragma once
// An exclusive lock on the wallet folder, held while the wallet files are
// read and rewritten, so that two processes saving into one wallet take
// turns instead of each rewriting the files from what it read before the
// other wrote. The lock is never held while a dialog waits for the person,
// and it goes with the process if the process dies.

#include "fx/CString.h"

namespace zan::crypt::wallet {

class WalletLock {
public:
    explicit WalletLock(const CString& directory);  // blocks until taken
    ~WalletLock();
    WalletLock(const WalletLock&) = delete;
    WalletLock& operator=(const WalletLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace zan::crypt::wallet
