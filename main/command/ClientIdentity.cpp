#include "main/command/ClientIdentity.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <memory>

namespace zanmain {

namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};
using IfAddrs = std::unique_ptr<ifaddrs, IfAddrsDeleter>;

struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

IfAddrs interfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return nullptr;
    return IfAddrs(list);
}

CString dotted(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

bool isLoopback(in_addr address) { return (ntohl(address.s_addr) >> 24) == 127; }

CString firstInterfaceAddress()
{
    IfAddrs list = interfaces();
    for (ifaddrs* it = list.get(); it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || (it->ifa_flags & IFF_LOOPBACK) ||
            !(it->ifa_flags & IFF_UP))
            continue;
        in_addr address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr;
        if (!isLoopback(address))
            return dotted(address);
    }
    return CString();
}

}  // namespace

CString GetLocalIp()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "127.0.0.1";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return "127.0.0.1";
    std::unique_ptr<addrinfo, AddrInfoDeleter> owner(found);
    in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    if (isLoopback(address))
        if (CString real = firstInterfaceAddress(); !real.IsEmpty())
            return real;
    return dotted(address);
}

CString GetAdapterMac()
{
    unsigned char mac[6] = {};
    IfAddrs list = interfaces();
    for (ifaddrs* it = list.get(); it; it = it->ifa_next) {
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

}  // namespace zanmain
