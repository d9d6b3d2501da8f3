#pragma once
// A buyer's machine with real method modules installed from the build
// (out/modules/<File>.dll), paying through a real zanpay process whose
// payment window the test drives with an --auto script. Builds on PaymentRig
// (tests/support/payment: libraries installed, the loopback payment server
// trusted, its certificate served); what the run printed comes back sorted
// by kind.

#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PaymentRig.h"

namespace zantest {

// The results most module tests read after command 4.
inline const std::vector<std::string> kMethodResults = {"paymethod", "realbankcode", "cardcode", "encrypted",
                                                        "sessionkey"};

// The merchant's request: mid shop01, the price, goods "mouse", the
// certificate list, no receipt, then `fields` in order (the method forced by
// "gopaymethod" and whatever the test adds); command 4; `results` read by
// command 3; command 1.
struct MerchantRequest {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string price = "1000";
    std::vector<std::string> results = kMethodResults;
};

struct ModuleRun {
    ZanpayResult process;
    std::string reply;                           // command 4's reply: "SUCCESS" or "ERROR"
    std::map<std::string, std::string> results;  // command 3's replies by key
    std::vector<std::string> dialogs;            // "dialog: <id>" lines, in order
    std::vector<std::string> msgboxes;           // each "msgbox:" line as printed: text, TAB, caption
    std::vector<std::string> boxes;              // the texts of the message boxes alone, unescaped
    std::vector<std::string> controls;           // "control: ..." lines of dumps

    // The reply to command 3 for `key`; "" when the run did not get so far.
    std::string Result(const std::string& key) const;
    // How many times the page `id` was shown.
    size_t TimesShown(const std::string& id) const;
    // How many message boxes said `cp949`, a text of the system's own.
    size_t TimesSaid(std::string_view cp949) const;
    // Whether a dump printed this "control: ..." line.
    bool Printed(const std::string& controlLine) const;
    std::string Shown() const;                   // everything, for failure messages
};

class ModuleRig {
public:
    // Installs out/modules/<file>.dll into the system directory for each file.
    ModuleRig(std::initializer_list<std::string> files);

    std::string Script(const MerchantRequest& request) const;
    ModuleRun Pay(const MerchantRequest& request, const std::string& autoLines) const;

    // What the payment server reads from the run's "encrypted" and
    // "sessionkey" results.
    std::optional<PaymentRig::Opened> Open(const ModuleRun& run) const
    {
        return rig.Open(run.Result("encrypted"), run.Result("sessionkey"));
    }
    PaymentRig rig;
};

// One run of a method with local checks only, as a row of a table: the
// merchant forces the method, the script drives its pages, and the run
// either pays (`data` is what the server decrypts) or is refused by a
// message and cancelled (`data` empty).
struct MethodCase {
    const char* name;
    std::string goPayMethod;
    std::string autoLines;
    std::vector<std::string> pages;     // the module's "dialog:" lines, in order
    std::vector<std::string> msgboxes;  // UTF-8 text, TAB, caption
    std::string payMethod;              // results of command 3
    std::string cardCode;
    std::string envelopeMethod;         // PayMethod of the envelope, when it pays
    std::string data;
    std::vector<std::string> shows = {};  // "control:" lines the script's dumps must print
};
inline void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.name; }
// Runs the case on `rig` and checks every expectation of the row.
void ExpectMethodCase(const ModuleRig& rig, const MethodCase& c);

// A form body "k=v&k=v" read as the demo server reads it ("+" a blank,
// "%HH" a byte); empty when the server would refuse it (a malformed escape,
// a part without "=", a key twice).
std::map<std::string, std::string> FormFields(std::string_view body);
// The value of `key` in a form body ("" when absent).
std::string FormValue(std::string_view body, const std::string& key);

}  // namespace zantest
