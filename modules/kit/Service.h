#pragma once
// A call of one of the payment server's module services: a form POST to the
// plug-in server's origin plus the service's path, through the network
// library's CGI exchange, and its "key=value" reply.

#include <map>
#include <string>
#include <string_view>

#include "modules/kit/Form.h"

struct PaySession;

namespace zan::modkit {

enum class ServiceOutcome {
    Accepted,     // result=0000
    Refused,      // the service answered with another result code
    Unreachable,  // no network library, no server, no or an unreadable reply
};

struct ServiceReply {
    ServiceOutcome outcome = ServiceOutcome::Unreachable;
    std::string result;                         // the four-digit code; empty when unreachable
    std::map<std::string, std::string> values;  // every line of the reply

    bool Accepted() const { return outcome == ServiceOutcome::Accepted; }
    // The value of `key`, empty when the reply has none.
    std::string Value(const std::string& key) const;
};

// How a reply text reads: Unreachable when empty or without a "result"
// line, Accepted for "0000", Refused otherwise.
ServiceReply ReadServiceReply(std::string_view text);

// POSTs `fields` (percent-encoded) to the origin of the session's plug-in URL
// plus `path` (e.g. "/service/isp/auth"). The network library reports a
// transfer failure to the buyer in its own box; the module then tells what
// it means for the page.
ServiceReply CallService(const PaySession& session, std::string_view path, const Fields& fields);

// How long the exchange may take to connect, in milliseconds.
inline constexpr int kServiceConnectTimeoutMs = 5000;

}  // namespace zan::modkit
