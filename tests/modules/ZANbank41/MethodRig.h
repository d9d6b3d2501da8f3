#pragma once
// A buyer's machine with real method modules, for the module tests: the
// e2e PaymentRig (installed libraries, a loopback payment server serving the
// merchant information and the certificate) plus the built modules in the
// system directory, a merchant request that forces one method, and what a
// run of `zanpay script --auto` printed, sorted by kind.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PaymentRig.h"

namespace zantest {

// The results every module test reads after command 4.
inline const std::vector<std::string> kMethodResults = {"paymethod", "realbankcode", "cardcode", "encrypted",
                                                        "sessionkey"};

struct MethodRun {
    ZanpayResult process;
    std::string reply;                   // of command 4
    std::string payMethod, bankCode, cardCode, encrypted, sessionKey;  // kMethodResults
    std::vector<std::string> dialogs;    // "dialog: <id>" lines, in order
    std::vector<std::string> msgboxes;   // the text of each "msgbox:" line, caption after a TAB
    std::vector<std::string> controls;   // "control: ..." lines of dumps
    std::string Shown() const;           // everything, for failure messages
};

class MethodRig {
public:
    // Installs build/out/modules/<file> for each file.
    explicit MethodRig(const std::vector<std::string>& moduleFiles);

    // A request that forces `goPayMethod`, with `extraRequest` lines
    // ("2\t<key>\t<value>\n") added, no receipt, then kMethodResults.
    std::string Script(const std::string& goPayMethod, const std::string& extraRequest = "") const;
    MethodRun Pay(const std::string& script, const std::string& autoLines) const;

    // What the payment server reads from the run's result.
    std::optional<PaymentRig::Opened> Open(const MethodRun& run) const
    {
        return rig.Open(run.encrypted, run.sessionKey);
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
void ExpectMethodCase(const MethodRig& rig, const MethodCase& c);

// "k=v&k=v" form body decoded: "+" is a blank, "%HH" a byte.
std::string FormDecode(std::string_view text);
// The value of `key` in a decoded form body ("" when absent).
std::string FormValue(std::string_view body, std::string_view key);

}  // namespace zantest
