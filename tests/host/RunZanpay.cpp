/*
 * Runs zanpay, or any given program, as a subprocess through RunZanpay. The input is kept in
 * <root>/stdin and used as standard input unless another path is named. The exit status, standard
 * output and standard error come back as one Outcome.
 */
#include "RunZanpay.h"

#include <gtest/gtest.h>

#include "ZanpayProcess.h"
#include "fx/Files.h"

namespace zantest {

Outcome zanpay(const zantest::TempMachineRoot& root, std::vector<std::string> args, const std::string& input,
               const std::string& stdinFrom)
{
    // The zanpay binary from the build output becomes argv[0].
    args.insert(args.begin(), zantest::TempMachineRoot::buildOutputDir() + "/zanpay");
    return run(root, std::move(args), input, stdinFrom);
}

Outcome run(const zantest::TempMachineRoot& root, std::vector<std::string> argv, const std::string& input,
            const std::string& stdinFrom)
{
    const std::string in = root.path() + "/stdin";
    EXPECT_TRUE(fx::WriteFileAtomically(in.c_str(), input));
    const std::string program = argv.front();
    argv.erase(argv.begin());
    const ZanpayResult run =
        RunZanpay(root.path(), std::move(argv), {}, stdinFrom.empty() ? in : stdinFrom, program);
    // A run ended by signal 9 therefore reports 137, as a shell would.
    return Outcome{run.signal ? 128 + run.signal : run.status, run.outText, run.err};
}

}  // namespace zantest
