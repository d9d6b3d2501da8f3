#pragma once
// Which machine the buyer pays from, recorded when a payment starts as
// "ip=<address>&mac=<adapter address>".

#include "fx/CString.h"

namespace zan::main {

// The IPv4 address the host name resolves to; when that is a loopback
// address, the first non-loopback IPv4 address of an interface that is up
// (the address others reach this machine by). "127.0.0.1" when the host
// name does not resolve: a payment must start on a machine without a name
// service too.
CString GetLocalIp();
// The hardware address of the first non-loopback adapter, as six upper-case
// hex pairs joined by "-"; all zeros when there is none.
CString GetAdapterMac();
CString ClientIdentity();

}  // namespace zan::main
