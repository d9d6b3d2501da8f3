/*
 * Tests the folder lock WalletLock takes, as seen from a process other than the holder. A forked
 * child takes the lock and reports over two pipes, and the parent probes the folder with a
 * non-blocking flock of its own. The lock must show while the child holds it and be gone once the
 * child releases it or is killed. A folder that does not exist yields a lock that is not held.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "TempMachineRoot.h"
#include "crypt/wallet/WalletLock.h"

using zan::crypt::wallet::WalletLock;

namespace {
// Whether another holder keeps the folder locked right now (without waiting).
bool lockedElsewhere(const std::string& dir)
{
    // A folder that cannot be opened counts as not locked.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK counts as busy. If the probe gets the lock itself, closing the descriptor
    // drops it again.
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

char readByte(int fd)
{
    char c = 0;
    // 0 when the pipe is closed or the read fails, which no reply uses.
    return ::read(fd, &c, 1) == 1 ? c : 0;
}

// A child that takes the lock, says 'L', and on 'u' releases it and says 'U'.
struct LockingChild {
    pid_t pid = -1;
    int commands = -1, replies = -1;

    explicit LockingChild(const std::string& dir)
    {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            // An optional holds the lock so reset can release it while the child keeps running;
            // the child replies 'F' when Held is false.
            std::optional<WalletLock> lock(std::in_place, CString(dir.c_str()));
            (void)!::write(up[1], lock->Held() ? "L" : "F", 1);
            if (readByte(down[0]) == 'u') {
                lock.reset();
                (void)!::write(up[1], "U", 1);
                // Waits until the parent sends more or closes its end (read returns 0), so the
                // child does not exit before the parent has probed the released folder.
                readByte(down[0]);
            }
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        commands = down[1];
        replies = up[0];
    }
    ~LockingChild()
    {
        ::close(commands);
        ::close(replies);
        // The child is reaped only if fork succeeded and the test has not already waited for it.
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
};
}  // namespace

TEST(WalletLock, HeldUntilReleased)
{
    zantest::TempMachineRoot root;
    LockingChild child(root.path());
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(readByte(child.replies), 'L');
    // The probe runs in this process while the child holds the lock, so success here shows the
    // lock is held against other processes.
    EXPECT_TRUE(lockedElsewhere(root.path()));
    ASSERT_EQ(::write(child.commands, "u", 1), 1);
    ASSERT_EQ(readByte(child.replies), 'U');
    EXPECT_FALSE(lockedElsewhere(root.path()));
}

TEST(WalletLock, DiesWithTheProcess)
{
    zantest::TempMachineRoot root;
    LockingChild child(root.path());
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(readByte(child.replies), 'L');
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    // Cleared so the destructor does not wait again for a child that has already been reaped.
    child.pid = -1;
    EXPECT_FALSE(lockedElsewhere(root.path()));
    // Once the killed holder is gone, a new lock on the same folder is held at once.
    WalletLock mine(CString(root.path().c_str()));
    EXPECT_TRUE(mine.Held());
}

TEST(WalletLock, MissingFolderIsNotHeld)
{
    zantest::TempMachineRoot root;
    WalletLock lock(CString((root.path() + "/missing").c_str()));
    EXPECT_FALSE(lock.Held());
}
