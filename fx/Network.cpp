#include "fx/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <memory>

namespace fx {

namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};
struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

CString dotted(in_addr address)
{
    // Zero-filled so a failed inet_ntop yields the empty text.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// ntohl puts the address in host order; a top byte of 127 covers the whole loopback range, e.g.
// 127.0.1.1.
bool isLoopback(in_addr address) { return (ntohl(address.s_addr) >> 24) == 127; }

CString firstInterfaceAddress()
{
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0)
        return CString();
    std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    for (ifaddrs* it = list.get(); it; it = it->ifa_next) {
        // Skips entries with no address, non-IPv4 ones, loopback interfaces and interfaces that
        // are down.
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

CString LocalIpv4Address()
{
    char name[256] = {};
    // One byte less than the buffer keeps the zeroed last byte as a terminator even when the name
    // is cut.
    if (gethostname(name, sizeof name - 1) != 0)
        return "127.0.0.1";
    addrinfo hints{};
    // Limiting the lookup to AF_INET makes ai_addr a sockaddr_in, which the cast below needs.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return "127.0.0.1";
    std::unique_ptr<addrinfo, AddrInfoDeleter> owner(found);
    in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    // With no usable interface the loopback address itself is returned.
    if (isLoopback(address))
        if (CString real = firstInterfaceAddress(); !real.IsEmpty())
            return real;
    return dotted(address);
}

}  // namespace fx
