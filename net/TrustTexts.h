#pragma once
// The buyer's messages when a download is refused because its server is not
// trusted. Each takes the address (%s).

namespace zan::net {

// The address lies below no prefix of the trust list.
extern const char kNotTrustedText[];
// The address is plain http off this machine: no list entry can make it trusted.
extern const char kPlainHttpText[];

}  // namespace zan::net
