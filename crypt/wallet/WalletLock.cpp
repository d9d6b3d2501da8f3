/*
 * Takes flock on a descriptor of the wallet folder itself and keeps it open until destruction; if
 * the open or the lock fails, the descriptor stays -1 and Held answers false.
 */
#include "crypt/wallet/WalletLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zan::crypt::wallet {

WalletLock::WalletLock(const CString& directory)
{
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The lock is retried while a signal interrupts it.
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

WalletLock::~WalletLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing the only descriptor releases the lock
}

}  // namespace zan::crypt::wallet
