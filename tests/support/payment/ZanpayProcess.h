#pragma once
// A real `zanpay` process for the payment tests: started with its arguments
// and its own environment additions, its standard output and error caught
// in files of the machine root, waited for when the test says so.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace zantest {

struct ZanpayResult {
    int status = -1;                 // the exit status; -1 when it did not exit normally
    std::vector<std::string> out;    // stdout, one entry a line, without the line ends
    std::string err;
};

class ZanpayProcess {
public:
    // `workDir` holds the captured output (stdout.txt, stderr.txt).
    ZanpayProcess(std::string workDir, std::vector<std::string> args,
                  std::vector<std::pair<std::string, std::string>> env = {});
    ~ZanpayProcess();
    ZanpayProcess(const ZanpayProcess&) = delete;
    ZanpayProcess& operator=(const ZanpayProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // True once the process has ended (without waiting).
    bool Ended();
    ZanpayResult Wait();

private:
    std::string m_workDir;
    pid_t m_pid = -1;
    int m_rawStatus = 0;
    bool m_reaped = false;
};

// Runs zanpay to its end.
ZanpayResult RunZanpay(const std::string& workDir, std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> env = {});

}  // namespace zantest
