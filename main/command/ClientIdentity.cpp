/*
 * Builds the "ip=...&mac=..." text that a payment records, from the local IPv4 address and the
 * hardware address of the first adapter that getifaddrs lists.
 */
#include "main/command/ClientIdentity.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <memory>

#include "fx/Network.h"

namespace zan::main {

namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};
using IfAddrs = std::unique_ptr<ifaddrs, IfAddrsDeleter>;

// Null when getifaddrs fails, so the caller's loop does not run; the deleter frees the list
// however GetAdapterMac leaves the loop.
IfAddrs interfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return nullptr;
    return IfAddrs(list);
}

}  // namespace

CString GetLocalIp() { return fx::LocalIpv4Address(); }

CString GetAdapterMac()
{
    unsigned char mac[6] = {};
    IfAddrs list = interfaces();
    for (ifaddrs* it = list.get(); it; it = it->ifa_next) {
        // Only link-layer (AF_PACKET) entries carry hardware addresses; loopback entries are
        // skipped and an address that is not 6 bytes is passed over, so the MAC stays all zeros
        // when nothing matches.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        if (link->sll_halen == 6) {
            for (int i = 0; i < 6; ++i)
                mac[i] = link->sll_addr[i];
            break;
        }
    }
    CString text;
    text.Format("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

CString ClientIdentity()
{
    CString ip = GetLocalIp();
    CString mac = GetAdapterMac();
    CString identity;
    identity.Format("ip=%s&mac=%s", ip.c_str(), mac.c_str());
    return identity;
}

}  // namespace zan::main
