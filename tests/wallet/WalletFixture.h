#pragma once
// The fixture of the tests that drive the wallet through the cipher library.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempMachineRoot.h"
#include "WalletLibrary.h"
#include "fx/Profile.h"

namespace zantest {

// A fresh machine root with the cipher library installed, one payment's
// records, and the wallet's files by name.
class WalletLibraryTest : public ::testing::Test {
public:
    void SetUp() override
    {
        root.install(zan::kToolkitLibrary);
        root.install(zan::kCryptLibrary);
        NewPayment();
    }
    void NewPayment()
    {
        session = std::make_unique<PaySession>();
        buyer = BuyerInfo{};
    }
    int Run(int operation) { return RunWallet(*session, buyer, operation); }
    std::string UserInfo() const { return WalletDirectory() + "/userinfo.edf"; }
    std::string List(const char* key) const
    {
        return fx::ReadProfileString("LIST", key, "<none>", UserInfo().c_str()).str();
    }

    zantest::TempMachineRoot root;
    std::unique_ptr<PaySession> session;
    BuyerInfo buyer{};
};

}  // namespace zantest
