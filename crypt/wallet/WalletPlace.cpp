#include "crypt/wallet/WalletPlace.h"

#include <sys/stat.h>

#include "crypt/wallet/AliasRule.h"
#include "fx/Files.h"
#include "fx/MachineRoot.h"

namespace zan::crypt::wallet {

CString WalletOwner()
{
    CString owner = fx::WalletOwnerName().Left(kWalletReadLimit - 1);
    return owner.IsEmpty() ? CString("DefaultUser") : owner;
}

unsigned WalletFileMode(const CString& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return kWalletFileMode;
    return unsigned(st.st_mode) & kWalletFileMode;
}

namespace {
// The owner's folder: made owner-only; one made wider by an older version
// is narrowed (a folder of another user stays as it is).
bool prepareOwnerFolder(const CString& directory)
{
    if (::mkdir(directory.c_str(), kWalletFolderMode) == 0)
        return true;
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & 077) != 0)
        ::chmod(directory.c_str(), st.st_mode & kWalletFolderMode);
    return true;
}
}  // namespace

std::optional<WalletPlace> PrepareWalletPlace(const CString& owner)
{
    CString base;
    base.Format("%s/Application Data/VELMOR", fx::WindowsDirectory().c_str());
    WalletPlace place;
    place.directory = base + "/User/" + owner;
    // Level by level, as each is needed; a level that exists is fine.
    for (const CString& level : {base, base + "/User"})
        if (!fx::DirectoryExists(level) && !fx::CreateDirectory(level) && !fx::DirectoryExists(level))
            return std::nullopt;
    if (!prepareOwnerFolder(place.directory))
        return std::nullopt;
    place.passwordCheckPath = place.directory + "/" + owner + ".rnd";
    place.payInfoPath = place.directory + "/payinfo.edf";
    place.userInfoPath = place.directory + "/userinfo.edf";
    return place;
}

}  // namespace zan::crypt::wallet
