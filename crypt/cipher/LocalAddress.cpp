#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "crypt/cipher/PaymentMessage.h"

namespace zan::cipher {

std::string LocalAddress()
{
    char host[256] = {};
    // One byte is held back, so the zeroed buffer stays terminated even if the name is cut.
    if (gethostname(host, sizeof host - 1) != 0)
        return "127.0.0.1";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return "127.0.0.1";
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in))
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        // s_addr is in network order, so b[0] is the first octet of the dotted form.
        const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr);
        char text[16];
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        return text;
    }
    return "127.0.0.1";
}

}  // namespace zan::cipher
