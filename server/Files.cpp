/*
 * Writes and reads the server folder's files: an atomic write through a temporary file, whole-file
 * reads, folder creation with a fixed mode, and single-call gzip packing with zlib. The writers
 * report failure through a caller's error string built from errno, the readers through an empty
 * optional.
 */
#include "server/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zan::server {

namespace {

// Reads errno, so it must be called right after the failing system call.
std::string Why(const std::filesystem::path& path, const char* what)
{
    return path.string() + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                         std::string& error)
{
    // mkstemp replaces the six X's and creates the file exclusively; being beside `path` keeps the
    // rename within one file system.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Why(path, "cannot be created");
        return false;
    }
    // The mode is set on the descriptor before any byte is written.
    bool ok = ::fchmod(fd, mode) == 0;
    size_t done = 0;
    // Loops over partial writes and retries after a signal; a zero-byte write counts as failure so
    // the loop cannot spin.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // fsync puts the new contents on disk before they replace the old file.
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        error = Why(path, "cannot be written");
    // A failing close only sets the error when nothing failed before, keeping the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Why(path, "cannot be written");
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Why(path, "cannot be put in place");
    }
    // On any failure the temporary file is removed and `path` keeps its old contents.
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

bool MakeDirectory(const std::filesystem::path& dir, mode_t mode, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories reports no error for an existing folder, so is_directory also rejects a
    // path that is a plain file.
    if (ec || !std::filesystem::is_directory(dir)) {
        error = dir.string() + ": cannot be made a folder" + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // The mode is applied even to a folder that already existed, independent of the umask.
    if (::chmod(dir.c_str(), mode) != 0) {
        error = Why(dir, "cannot take its mode");
        return false;
    }
    return true;
}

std::optional<std::string> Gzip(std::string_view bytes)
{
    z_stream stream{};
    // 15 window bits + 16: a gzip header and trailer, with no name and time 0.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound sizes the output so one deflate call with Z_FINISH can finish; anything but
    // Z_STREAM_END is an error.
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

}  // namespace zan::server
