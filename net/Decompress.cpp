#include "net/Decompress.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "fx/Files.h"
#include "fx/MessageBox.h"
#include "net/Limits.h"

namespace zan::net {

namespace {

// Large pieces: a module of tens of megabytes then costs a few hundred reads
// and writes instead of thousands. zlib reads the packed file in pieces of the
// same size.
constexpr unsigned kBufferSize = 256 * 1024;

struct GzCloser {
    void operator()(gzFile_s* gz) const { gzclose(gz); }
};
using GzInput = std::unique_ptr<gzFile_s, GzCloser>;

// The plain file while it is being written, beside its final name.
class PartFile {
public:
    explicit PartFile(const CString& finalPath)
        : m_final(finalPath)
    {
        m_path.Format("%s.part.%d", finalPath.c_str(), int(::getpid()));
        m_fd = ::open(m_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    }
    ~PartFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            ::unlink(m_path);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Bytes stored, fewer than asked on an error.
    size_t Write(const char* bytes, size_t size)
    {
        size_t stored = 0;
        while (stored < size) {
            ssize_t w = ::write(m_fd, bytes + stored, size - stored);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            stored += size_t(w);
        }
        return stored;
    }
    // On disk before it can be renamed into place, so that a crash never
    // leaves an empty or partial file under the final name.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        const bool flushed = ::fsync(fd) == 0;
        return ::close(fd) == 0 && flushed;
    }
    bool Commit()
    {
        m_committed = ::rename(m_path, m_final) == 0;
        return m_committed;
    }

private:
    CString m_final;
    CString m_path;
    int m_fd = -1;
    bool m_committed = false;
};

bool fail(const char* message)
{
    fx::AfxMessageBox(message, fx::MB_OK);
    return false;
}

constexpr const char* kReadFailed = "UNCOMPRESS FAILED.\n[_gzread_ in gz_uncomress function]";

bool copyStream(gzFile_s* in, PartFile& out)
{
    // zlib hands input that is not gzip through as it is. A packed file
    // always is gzip: anything else (an error page some proxy answered with
    // 200, an empty body) is no module and must not be installed as one.
    if (gzdirect(in))
        return fail(kReadFailed);
    const uint64_t limit = CurrentLimits().unpackedBytes;
    uint64_t unpacked = 0;
    std::vector<char> buffer(kBufferSize);
    for (;;) {
        int count = gzread(in, buffer.data(), kBufferSize);
        if (count < 0)
            return fail(kReadFailed);
        if (count == 0)
            return true;
        // A few kilobytes can unpack to gigabytes: past the limit the file
        // is refused before the piece that crosses it is written.
        unpacked += uint64_t(count);
        if (unpacked > limit)
            return fail(kReadFailed);
        if (out.Write(buffer.data(), size_t(count)) != size_t(count))
            return fail("UNCOMPRESS FAILED.\n[_fwrite_ in gz_uncomress function]");
    }
}

}  // namespace

bool UncompressFile(const CString& path)
{
    CString input, output;
    if (path.GetLength() > 3 && path.Right(3) == ".gz") {
        input = path;
        output = path.Left(path.GetLength() - 3);
    } else {
        output = path;
        input = path + ".gz";
    }

    GzInput in(gzopen(input, "rb"));
    if (!in)
        return fail("UNCOMPRESS FAILED.\n[_gzopen_ in file_uncompress function]");
    gzbuffer(in.get(), kBufferSize);
    bool ok;
    {
        PartFile out(output);
        if (!out.IsOpen())
            return fail("UNCOMPRESS FAILED.\n[_fopen_ in file_uncompress function]");
        ok = copyStream(in.get(), out);
        if (ok && !out.Close())
            ok = fail("UNCOMPRESS FAILED.\n[_fclose_ in gz_uncomress function]");
        if (ok && gzclose(in.release()) != Z_OK)
            ok = fail("UNCOMPRESS FAILED.\n[_gzclose_ in gz_uncomress function]");
        if (ok && !out.Commit())
            ok = fail("UNCOMPRESS FAILED.\n[_fclose_ in gz_uncomress function]");
    }
    in.reset();
    fx::DeleteFile(input);
    return ok;
}

}  // namespace zan::net
