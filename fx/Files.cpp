/*
 * POSIX helpers for file checks, directory creation, reading and copying, with platform-style
 * true/false results. Each write that replaces a file stages the bytes under "<path>.tmp.<pid>" in
 * the same folder, syncs them and renames the copy over the target through ReplaceFile, which
 * removes the staged copy if the rename fails. Fd closes descriptors on every return path.
 */
#include "fx/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace fx {

namespace {
// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // The descriptor is detached before closing so the destructor never closes it twice; a close
    // failure is reported because a write can still fail at that point.
    bool close() { int fd = m_fd; m_fd = -1; return fd < 0 || ::close(fd) == 0; }
private:
    int m_fd;
};

// write may take fewer bytes than asked, so the loop continues from where it stopped; EINTR
// retries, any other error fails.
bool writeAll(int fd, const char* p, size_t n)
{
    while (n) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// The pid keeps two processes from sharing a staging name: "a.ini" in process 42 stages as
// "a.ini.tmp.42".
std::string stagingName(const char* path)
{
    return std::string(path) + ".tmp." + std::to_string(::getpid());
}
}  // namespace

bool FileExists(const char* path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts as a file.
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char* path)
{
    struct stat st;
    return path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectory(const char* path) { return path && ::mkdir(path, 0777) == 0; }

bool CreateDirectories(const char* path)
{
    if (!path || !*path)
        return false;
    std::string p(path);
    // Starting at 1 skips the empty prefix of an absolute path: "/a/b" creates "/a" then "/a/b";
    // an existing level gives EEXIST and is passed over.
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST is also returned when a file has that name, so the last check confirms a directory is
    // there.
    return DirectoryExists(path);
}

bool DeleteFile(const char* path) { return path && ::unlink(path) == 0; }

// Null on an open or read error; an empty file gives an empty string.
std::optional<std::string> ReadFile(const char* path)
{
    Fd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd.get(), buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (r == 0)
            break;
        out.append(buf, size_t(r));
    }
    return out;
}

namespace {
// Writes `bytes` beside `path` and renames the copy over it. `exact` gives the
// copy exactly `mode`; otherwise `mode` is only the creation mode.
bool writeStagedThenReplace(const char* path, std::string_view bytes, mode_t mode, bool exact)
{
    std::string staged = stagingName(path);
    {
        // With exact permissions the copy is always a new file: a leftover of
        // an earlier crash must not lend it its mode or its readers.
        if (exact)
            ::unlink(staged.c_str());
        // With exact permissions O_EXCL fails rather than reuse a file that reappeared after the
        // unlink; otherwise O_TRUNC reuses a leftover copy, which keeps its old mode.
        Fd fd(::open(staged.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exact ? O_EXCL : O_TRUNC), mode));
        if (fd.get() < 0)
            return false;
        // open's mode is reduced by the umask, so fchmod sets the exact bits; fsync puts the data
        // on disk before the rename makes the name point to it.
        if ((exact && ::fchmod(fd.get(), mode) != 0) || !writeAll(fd.get(), bytes.data(), bytes.size()) ||
            ::fsync(fd.get()) != 0 || !fd.close()) {
            ::unlink(staged.c_str());
            return false;
        }
    }
    return ReplaceFile(staged.c_str(), path);
}
}  // namespace

bool WriteFileAtomically(const char* path, std::string_view bytes)
{
    struct stat st;
    // An existing file keeps its permission bits, a new one starts from 0666 less the umask; the
    // owner write bit is added, so 0444 becomes 0644.
    mode_t mode = (::stat(path, &st) == 0) ? (st.st_mode & 07777) : 0666;
    return writeStagedThenReplace(path, bytes, mode | S_IWUSR, false);
}

bool WriteFileAtomically(const char* path, std::string_view bytes, unsigned permissions)
{
    return writeStagedThenReplace(path, bytes, mode_t(permissions & 07777), true);
}

bool ReplaceFile(const char* staged, const char* path)
{
    // rename replaces the target in one step only within one file system, which holds since the
    // staged name sits beside the target.
    if (::rename(staged, path) != 0) {
        ::unlink(staged);
        return false;
    }
    return true;
}

bool CopyFile(const char* from, const char* to, bool failIfExists)
{
    if (!from || !to || (failIfExists && ::access(to, F_OK) == 0))
        return false;
    Fd in(::open(from, O_RDONLY | O_CLOEXEC));
    struct stat st;
    // Only regular files are copied; a directory or device source fails before anything is
    // created.
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Streamed into a file beside the target, then renamed over it: a large
    // module never sits in memory whole, and a crash leaves the old file.
    std::string staged = stagingName(to);
    {
        Fd out(::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, (st.st_mode & 07777) | S_IWUSR));
        if (out.get() < 0)
            return false;
        bool ok = true;
        for (off_t left = st.st_size; ok && left > 0;) {
            // With null offsets each call advances both file offsets, so the fallback below reads
            // on from where the kernel copy stopped.
            ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, size_t(left), 0);
            if (n > 0) {
                left -= n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // n == 0 means the source ended early; the listed errors mean no in-kernel copy
            // between these files.
            if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                // No in-kernel copy here (or the file shrank): plain reads.
                char buf[1 << 16];
                ssize_t r;
                while ((r = ::read(in.get(), buf, sizeof buf)) > 0 || (r < 0 && errno == EINTR))
                    if (r > 0 && !writeAll(out.get(), buf, size_t(r)))
                        ok = false;
                // r == 0 marks a clean end of file; a read error leaves r negative and fails the
                // copy.
                ok = ok && r == 0;
                break;
            }
            ok = false;
        }
        if (!ok || ::fsync(out.get()) != 0 || !out.close()) {
            ::unlink(staged.c_str());
            return false;
        }
    }
    return ReplaceFile(staged.c_str(), to);
}

bool MakeWritable(const char* path)
{
    struct stat st;
    if (!path || ::stat(path, &st) != 0)
        return false;
    // Keeps every other permission bit and adds only the owner write bit.
    return ::chmod(path, (st.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace fx
