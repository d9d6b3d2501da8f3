#pragma once
// zanpay run as a subprocess against a temporary machine root.

#include <string>
#include <vector>

#include "TempMachineRoot.h"

namespace zantest {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs zanpay with `args`, `input` on its standard input (or, when given,
// whatever `stdinFrom` names opened for reading).
Outcome zanpay(const zantest::TempMachineRoot& root, std::vector<std::string> args, const std::string& input = "",
               const std::string& stdinFrom = "");
// The same for any program: `argv` starts with its path.
Outcome run(const zantest::TempMachineRoot& root, std::vector<std::string> argv, const std::string& input = "",
            const std::string& stdinFrom = "");

}  // namespace zantest
