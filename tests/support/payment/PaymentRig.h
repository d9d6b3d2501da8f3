#pragma once
// One machine as a buyer's: the libraries put into a fresh machine root by
// `zanpay install`, the test card module installed as ZANcd.dll, a loopback
// payment server that answers the merchant information request and serves
// the method certificate, put on the trust list by `zanpay trust add`; and
// what the payment server does with the result (the test oracle's keys).

#include <optional>
#include <string>
#include <vector>

#include "Oracle.h"
#include "TempMachineRoot.h"
#include "TestServer.h"
#include "ZanpayProcess.h"

namespace zantest {

inline constexpr const char* kInfoPath = "/zanwallet/ZANwallet.jsp";
inline constexpr const char* kCertPath = "/plugin/cert/plugin.cert";
inline constexpr const char* kCardData = "cardno=4111111111111111&expiry=2712&quota=00";

// The request a merchant page makes before command 4.
struct Checkout {
    bool noConfirm = true;                       // reqsign "noconfirm": no receipt
    std::vector<std::pair<std::string, std::string>> items;  // a multiple payment: mid, price
};

class PaymentRig {
public:
    // `trusted`: the server goes on the trust list (zanpay trust add).
    explicit PaymentRig(bool trusted = true);

    std::string PluginUrl() const { return server.Url("/plugin/"); }
    // The test card module as the system directory's ZANcd.dll.
    void InstallCardModule() const { root.install("testmodules/ZANcd/ZANcd.dll"); }
    // Sets what the test card module is told (tests/support/modules).
    void TellModule(const std::string& lines) const;
    // The payment script: command 0, the request, 4, the results, 1.
    std::string Script(const Checkout& checkout, const std::vector<std::string>& results) const;
    // `zanpay script --auto` on the two texts, with `env` added.
    ZanpayResult Pay(const std::string& script, const std::string& autoLines,
                     std::vector<std::pair<std::string, std::string>> env = {}) const;
    ZanpayProcess StartPay(const std::string& script, const std::string& autoLines,
                           std::vector<std::pair<std::string, std::string>> env) const;
    // Requests that reached `path` so far: how many, and which, in order.
    size_t RequestsFor(const std::string& path) const { return RequestsTo(path).size(); }
    std::vector<Request> RequestsTo(const std::string& path) const;
    // The module's log (<root>/modules.log), one entry a line.
    std::vector<std::string> ModuleLog() const;

    // What the payment server reads from an "encrypted"/"sessionkey" pair as
    // command 3 printed them: the plain payment data and the session key, or
    // nothing when either does not decrypt.
    struct Opened {
        std::string payMethod, data, key;
    };
    std::optional<Opened> Open(const std::string& encryptedReply, const std::string& sessionKeyReply) const;

    zantest::TempMachineRoot root;
    zantest::TestServer server;
    zantest::TestKey serverKey;
    std::string installOutput, trustOutput;
    int installStatus = -1, trustStatus = -1;

private:
    std::string write(const std::string& name, const std::string& text) const;
};

// The value of a "reply: <text>" line, unescaped; nothing for another line.
std::optional<std::string> ReplyText(const std::string& line);

}  // namespace zantest
