/*
 * Sets up one buyer's machine and runs payments on it. The constructor installs into a fresh root,
 * empties the trust list, optionally trusts the server, and makes the loopback server answer the
 * information and certificate paths. Script builds the command text. TellModule sets what the card
 * module does and must come before Pay or StartPay, which write both texts into the root and run
 * `zanpay script --auto`. Afterwards ModuleLog, RequestsTo and Open read back what the module
 * logged, what reached the server, and what the encrypted reply holds.
 */
#include "PaymentRig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Escape.h"

namespace zantest {

namespace {

// Each line gets its own "\n", so {"a","b"} gives "a\nb\n" and an empty vector gives "".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

PaymentRig::PaymentRig(bool trusted)
{
    // The install's status and output are kept in members for the test to check; a failed install
    // does not throw here.
    ZanpayResult installed = RunZanpay(root.path(), {"install", "--root", root.path()});
    installStatus = installed.status;
    installOutput = Joined(installed.out) + installed.err;
    // A fresh machine trusts nothing: the support code's loopback trust is
    // taken off, so that only `zanpay trust add` puts the server on the list.
    std::ofstream(root.trustList(), std::ios::trunc);
    if (trusted) {
        ZanpayResult trust = RunZanpay(root.path(), {"trust", "--root", root.path(), "add", PluginUrl()});
        trustStatus = trust.status;
        trustOutput = Joined(trust.out) + trust.err;
    }
    // Only these two paths are served from the start; the certificate is serverKey's, whose
    // private half Open later uses to unseal the session key.
    server.Serve(kInfoPath, zantest::Reply::Ok("name=Zan Test Shop"));
    server.Serve(kCertPath, zantest::Reply::Ok(serverKey.CertificatePem()));
}

std::string PaymentRig::write(const std::string& name, const std::string& text) const
{
    // Replaces any earlier file of that name and returns the full path, so it can be passed
    // straight to zanpay as an argument.
    std::string path = root.path() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// Replaces the whole modules.ini with a single [ZANcd.dll] section, so each call drops every
// setting given before.
void PaymentRig::TellModule(const std::string& lines) const { write("modules.ini", "[ZANcd.dll]\n" + lines); }

std::string PaymentRig::Script(const Checkout& checkout, const std::vector<std::string>& results) const
{
    // One record a line, fields split by TABs. Items {{"a","500"},{"b","700"}} add looppay yes,
    // looppaycount 2, then mid_1 a, price_1 500, mid_2 b, price_2 700, all before command 4.
    std::string script = "0\t" + PluginUrl() + "\n" +
                         "2\tmid\tshop01\n"
                         "2\tprice\t1000\n"
                         "2\tgoodname\tmouse\n"
                         "2\tgopaymethod\tCard\n"
                         "2\tcertsinfo\t00=1\n";
    if (checkout.noConfirm)
        script += "2\treqsign\tnoconfirm\n";
    if (!checkout.items.empty()) {
        script += "2\tlooppay\tyes\n2\tlooppaycount\t" + std::to_string(checkout.items.size()) + "\n";
        for (size_t i = 0; i < checkout.items.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            script += "2\tmid_" + n + "\t" + checkout.items[i].first + "\n";
            script += "2\tprice_" + n + "\t" + checkout.items[i].second + "\n";
        }
    }
    script += "4\n";
    for (const std::string& key : results)
        script += "3\t" + key + "\n";
    return script + "1\n";
}

// `env` is taken by value, so the XDG_RUNTIME_DIR added here never reaches the caller's vector;
// the folder is made owner-only.
ZanpayProcess PaymentRig::StartPay(const std::string& script, const std::string& autoLines,
                                   std::vector<std::pair<std::string, std::string>> env) const
{
    // Qt's runtime folder, so that its notice does not mix with zanpay's stderr.
    const std::string runtime = root.path() + "/run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    env.emplace_back("XDG_RUNTIME_DIR", runtime);
    return ZanpayProcess(root.path(),
                         {"script", "--root", root.path(), "--auto", write("payment.auto", autoLines),
                          write("payment.zps", script)},
                         std::move(env));
}

ZanpayResult PaymentRig::Pay(const std::string& script, const std::string& autoLines,
                             std::vector<std::pair<std::string, std::string>> env) const
{
    // The offscreen default applies only when no variable at all is passed; a caller giving any
    // env must add QT_QPA_PLATFORM itself.
    if (env.empty())
        env = {{"QT_QPA_PLATFORM", "offscreen"}};
    return StartPay(script, autoLines, std::move(env)).Wait();
}

std::vector<Request> PaymentRig::RequestsTo(const std::string& path) const
{
    std::vector<Request> requests;
    // Exact path match, in the order the server recorded the requests.
    for (const Request& request : server.Requests())
        if (request.path == path)
            requests.push_back(request);
    return requests;
}

std::vector<std::string> PaymentRig::ModuleLog() const
{
    // A missing log, for example when no module was loaded, yields an empty vector.
    std::ifstream in(root.path() + "/modules.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each step depends on the one before, and any failure returns nothing. The base64 session key is
// unsealed with serverKey's private key, and that key opens the Data field of the envelope with
// Rc4. A missing Data field is decoded as "".
std::optional<PaymentRig::Opened> PaymentRig::Open(const std::string& encrypted, const std::string& sessionKey) const
{
    auto sealedKey = zantest::FromBase64(sessionKey);
    if (!sealedKey)
        return std::nullopt;
    auto key = serverKey.PrivateDecrypt(*sealedKey);
    if (!key)
        return std::nullopt;
    auto sealed = zantest::FromBase64(zantest::EnvelopeField(encrypted, "Data").value_or(""));
    if (!sealed)
        return std::nullopt;
    return Opened{zantest::EnvelopeField(encrypted, "PayMethod").value_or(""), zantest::Rc4(*key, *sealed), *key};
}

std::optional<std::string> ReplyText(const std::string& line)
{
    constexpr std::string_view prefix = "reply: ";
    // `rfind` from position 0 is a starts-with test: "reply: x" passes, "xreply: " does not.
    if (line.rfind(prefix, 0) != 0)
        return std::nullopt;
    return zan::host::Unescape(std::string_view(line).substr(prefix.size()));
}

}  // namespace zantest
