#pragma once
// A real `zanpay` process for the tests: started with its arguments, its own
// environment additions and a file (or nothing) on its standard input, its
// standard output and error caught in files of the machine root, waited for
// when the test says so.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace zantest {

struct ZanpayResult {
    int status = -1;                 // the exit status; -1 when it did not exit normally
    int signal = 0;                  // the signal that ended it; 0 when it exited
    std::vector<std::string> out;    // stdout, one entry a line, without the line ends
    std::string outText;             // stdout as written
    std::string err;
};

// Status, stdout and stderr of a run, for failure messages.
std::string Shown(const ZanpayResult& result);

class ZanpayProcess {
public:
    // `workDir` holds the captured output (stdout.txt, stderr.txt); the
    // process reads `stdinPath`. `program`: another file to run than the
    // built zanpay (a copy of it elsewhere, say).
    ZanpayProcess(std::string workDir, std::vector<std::string> args,
                  std::vector<std::pair<std::string, std::string>> env = {},
                  const std::string& stdinPath = "/dev/null", const std::string& program = "");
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

// Runs zanpay (or `program`) to its end.
ZanpayResult RunZanpay(const std::string& workDir, std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> env = {},
                       const std::string& stdinPath = "/dev/null", const std::string& program = "");

}  // namespace zantest
