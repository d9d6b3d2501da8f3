#pragma once
// A buyer's machine with one real method module installed from the build
// (out/modules/<File>.dll), paying through a real zanpay process whose
// payment window the test drives with an --auto script. Builds on the e2e
// PaymentRig (libraries installed, the loopback payment server trusted, its
// certificate served).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PaymentRig.h"

namespace zantest {

struct ModulePay {
    ZanpayResult run;
    std::string answer;                         // command 4's reply: "SUCCESS" or "ERROR"
    std::map<std::string, std::string> results; // command 3's replies by key
    std::vector<std::string> boxes;             // texts of the message boxes, unescaped (CP949)
    std::vector<std::string> dialogs;           // "dialog: <id>" lines in order
    std::string Shown() const;                  // everything, for a failure message
};

class ModuleRig {
public:
    // Installs out/modules/<file>.dll into the machine's system directory.
    explicit ModuleRig(const std::string& file);

    // The merchant's request: mid shop01, the price, goods, no receipt,
    // then `request` in order; command 4, `results` by command 3, command 1.
    ModulePay Pay(const std::string& price, const std::vector<std::pair<std::string, std::string>>& request,
                  const std::vector<std::string>& results, const std::string& autoLines) const;

    PaymentRig rig;
};

}  // namespace zantest
