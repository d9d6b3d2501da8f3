#include "crypt/wallet/WalletPlace.h"

#include "crypt/wallet/AliasRule.h"
#include "fx/Files.h"
#include "fx/MachineRoot.h"

namespace zan::wallet {

CString WalletOwner()
{
    CString owner = fx::WalletOwnerName().Left(kWalletReadLimit - 1);
    return owner.IsEmpty() ? CString("DefaultUser") : owner;
}

std::optional<WalletPlace> PrepareWalletPlace(const CString& owner)
{
    CString base;
    base.Format("%s/Application Data/VELMOR", fx::WindowsDirectory().c_str());
    WalletPlace place;
    place.directory = base + "/User/" + owner;
    // Level by level, as each is needed; a level that exists is fine.
    for (const CString& level : {base, base + "/User", place.directory})
        if (!fx::DirectoryExists(level) && !fx::CreateDirectory(level) && !fx::DirectoryExists(level))
            return std::nullopt;
    place.passwordCheckPath = place.directory + "/" + owner + ".rnd";
    place.payInfoPath = place.directory + "/payinfo.edf";
    place.userInfoPath = place.directory + "/userinfo.edf";
    return place;
}

}  // namespace zan::wallet
