#include "RunZanpay.h"

#include <gtest/gtest.h>

#include "ZanpayProcess.h"
#include "fx/Files.h"

namespace zantest {

Outcome zanpay(const zantest::TempMachineRoot& root, std::vector<std::string> args, const std::string& input,
               const std::string& stdinFrom)
{
    const std::string in = root.path() + "/stdin";
    EXPECT_TRUE(fx::WriteFileAtomically(in.c_str(), input));
    const ZanpayResult run = RunZanpay(root.path(), std::move(args), {}, stdinFrom.empty() ? in : stdinFrom);
    return Outcome{run.signal ? 128 + run.signal : run.status, run.outText, run.err};
}

}  // namespace zantest
