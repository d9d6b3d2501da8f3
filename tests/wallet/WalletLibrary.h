#pragma once
// ZANcrypt32.dll's wallet entry as ZANmain calls it: loaded from the system
// directory of the machine root for one call and released right after.

#include <string>

#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace zantest {

namespace walletop = zan::walletop;

// -1 when the library or its entry cannot be found.
inline int RunWallet(PaySession& session, BuyerInfo& buyer, int operation)
{
    fx::Library library = fx::Library::Load((fx::SystemDirectory() + "/" + zan::kCryptLibrary).c_str());
    auto entry = library.Function<zan::LoadDLL2Fn>("LoadDLL2");
    return entry ? entry(&session, &buyer, operation) : -1;
}

// The owner's wallet folder below the machine root's Windows directory.
inline std::string WalletDirectory()
{
    return std::string(fx::WindowsDirectory().c_str()) + "/Application Data/VELMOR/User/" + fx::WalletOwnerName().c_str();
}

}  // namespace zantest
