#pragma once
// zanpay run as a subprocess against a temporary machine root, through the
// tests' one zanpay runner (tests/support/payment/ZanpayProcess).

#include <string>
#include <vector>

#include "TempMachineRoot.h"

namespace zantest {

struct Outcome {
    int status = -1;  // the exit status; 128 + the signal when a signal ended it
    std::string out, err;
};

// Runs zanpay with `args`, `input` on its standard input (or, when given,
// whatever `stdinFrom` names opened for reading). The input is kept in
// <root>/stdin.
Outcome zanpay(const zantest::TempMachineRoot& root, std::vector<std::string> args, const std::string& input = "",
               const std::string& stdinFrom = "");
// The same for any program: `argv` starts with its path.
Outcome run(const zantest::TempMachineRoot& root, std::vector<std::string> argv, const std::string& input = "",
            const std::string& stdinFrom = "");

}  // namespace zantest
