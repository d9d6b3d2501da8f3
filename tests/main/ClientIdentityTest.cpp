/*
 * Checks that the local address parses as dotted IPv4, that the adapter MAC is six upper-case hex
 * pairs joined by hyphens, and that ClientIdentity joins both as "ip=…&mac=…".
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <regex>

#include "main/command/ClientIdentity.h"

namespace {

TEST(ClientIdentity, AddressIsDottedIpv4AndMacIsSixUpperCasePairs)
{
    in_addr parsed{};
    CString ip = zan::main::GetLocalIp();
    EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &parsed), 1) << ip.c_str();
    EXPECT_TRUE(std::regex_match(zan::main::GetAdapterMac().str(), std::regex("[0-9A-F]{2}(-[0-9A-F]{2}){5}")))
        << zan::main::GetAdapterMac().c_str();
    EXPECT_EQ(zan::main::ClientIdentity(), "ip=" + ip + "&mac=" + zan::main::GetAdapterMac());
}

}  // namespace
