/*
 * Sends one service request and classifies its reply. CallService finds the origin, loads the
 * network library, builds the URL and form body, and passes the reply text to ReadServiceReply.
 * Every early failure returns a default ServiceReply, which reads as Unreachable with an empty
 * result.
 */
#include "modules/kit/Service.h"

#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace zan::modkit {

std::string ServiceReply::Value(const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

ServiceReply ReadServiceReply(std::string_view text)
{
    ServiceReply reply;
    reply.values = ParseReplyLines(text);
    auto result = reply.values.find("result");
    // A result line with an empty value counts as no answer at all, not as a refusal.
    if (result == reply.values.end() || result->second.empty()) {
        reply.outcome = ServiceOutcome::Unreachable;
        return reply;
    }
    reply.result = result->second;
    // Only the exact text "0000" is accepted; "0001" or "000" is Refused.
    reply.outcome = reply.result == "0000" ? ServiceOutcome::Accepted : ServiceOutcome::Refused;
    return reply;
}

ServiceReply CallService(const PaySession& session, std::string_view path, const Fields& fields)
{
    std::optional<std::string> origin = ServiceOrigin(session.pluginUrl.view());
    if (!origin)
        return {};
    // The network library as every library of the system finds it: in the
    // system directory, loaded for this one call.
    fx::Library net = fx::Library::Load(fx::SystemDirectory() + "/" + kNetLibrary);
    auto connect = net.Function<ConnectCgiFn>("ConnectCgi");
    if (!connect)
        return {};
    std::string url = *origin + std::string(path);
    std::string body = FormBody(fields);
    CString text;
    const char* error = connect(url.c_str(), body.c_str(), &text, kServiceConnectTimeoutMs);
    // Success needs a non-null, empty error text; a null pointer or any message throws away
    // whatever text came back.
    if (!error || *error)
        return {};
    return ReadServiceReply(text.view());
}

}  // namespace zan::modkit
