/*
 * Reads and writes the one-line password check file. Creating one stages the line under a name
 * carrying the process id and hard-links it to the real path, so only one of two racing creators
 * succeeds. Replacing one writes atomically over the existing file with the wallet's own mode.
 */
#include "crypt/wallet/PasswordCheckFile.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "crypt/wallet/WalletPlace.h"
#include "fx/Files.h"

namespace zan::crypt::wallet {

std::optional<CString> ReadPasswordCheckLine(const CString& path)
{
    auto bytes = fx::ReadFile(path.c_str());
    if (!bytes)
        return std::nullopt;
    std::string_view all(*bytes);
    size_t end = all.find('\n');
    // The line feed is kept: for "abc\ndef" end becomes 4 and the result is "abc\n". A file with
    // no line feed comes back whole.
    end = (end == std::string_view::npos) ? all.size() : end + 1;
    // Longer lines are cut at 511 bytes, which leaves room for a NUL in the 512-byte buffer.
    if (end > size_t(kCheckLineBuffer - 1))
        end = size_t(kCheckLineBuffer - 1);
    return CString(all.substr(0, end));
}

CreateResult CreatePasswordCheckFile(const CString& path, const CString& line)
{
    if (fx::FileExists(path.c_str()))
        return CreateResult::AlreadyExists;
    // Written in full beside the target, then linked into place: link() fails
    // instead of replacing when the name already exists.
    std::string staged = std::string(path.c_str()) + ".new." + std::to_string(::getpid());
    if (!fx::WriteFileAtomically(staged.c_str(), line.view(), kWalletFileMode))
        return CreateResult::Failed;
    int rc = ::link(staged.c_str(), path.c_str());
    // errno is saved before unlink, which can change it.
    int error = errno;
    ::unlink(staged.c_str());
    if (rc == 0)
        return CreateResult::Created;
    return error == EEXIST ? CreateResult::AlreadyExists : CreateResult::Failed;
}

bool ReplacePasswordCheckFile(const CString& path, const CString& line)
{
    return fx::WriteFileAtomically(path.c_str(), line.view(), WalletFileMode(path));
}

}  // namespace zan::crypt::wallet
