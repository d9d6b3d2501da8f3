#pragma once
// The machine's own network identity, as the payment server is told it.

#include "fx/CString.h"

namespace fx {

// The local IPv4 address in dotted decimal: the first address the host name
// resolves to, or, when that is a loopback address (as /etc/hosts usually
// makes it), the first address of an interface that is up. "127.0.0.1" when
// the host name cannot be resolved: a payment never fails on it.
FX_API CString LocalIpv4Address();

}  // namespace fx
