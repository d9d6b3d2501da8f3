#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <regex>

#include "main/command/ClientIdentity.h"

namespace {

TEST(ClientIdentity, AddressIsDottedIpv4AndMacIsSixUpperCasePairs)
{
    in_addr parsed{};
    CString ip = zanmain::GetLocalIp();
    EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &parsed), 1) << ip.c_str();
    EXPECT_TRUE(std::regex_match(zanmain::GetAdapterMac().str(), std::regex("[0-9A-F]{2}(-[0-9A-F]{2}){5}")))
        << zanmain::GetAdapterMac().c_str();
    EXPECT_EQ(zanmain::ClientIdentity(), "ip=" + ip + "&mac=" + zanmain::GetAdapterMac());
}

}  // namespace
