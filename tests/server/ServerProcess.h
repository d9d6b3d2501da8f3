#pragma once
// The demo server as its tests meet it: `zanpay-server` and `zanpay` run as
// real processes, a server folder made by `zanpay-server init` from a build
// output folder of the test's own making, and plain HTTP/1.1 spoken over a
// socket to 127.0.0.1, byte for byte as the test writes it.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zantest {

using Env = std::vector<std::pair<std::string, std::string>>;

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs build/out/<program> with `args` to its end, in `workDir` (which
// holds its captured output).
ProgramResult RunProgram(const std::string& program, std::vector<std::string> args, const std::string& workDir,
                         const Env& env = {});

// A build output folder as `init --from` reads it: the real toolkit and
// cipher library, and the test module built as ZANcd.dll and winscard.dll
// in modules/.
std::filesystem::path MakeBuildOutput(const std::filesystem::path& where);

// `zanpay-server run DIR [args]`, started and waited for until it has printed
// its first line; stopped with SIGTERM when the object goes.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& dir, std::vector<std::string> args = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "listening on <url>" was printed: the url, else empty.
    const std::string& Url() const { return m_url; }
    int Port() const { return m_port; }
    // Everything printed so far, one entry a line.
    std::vector<std::string> OutLines() const;
    std::string Err() const;
    // Sends `signal` and waits for the end: the exit status, -1 when it did
    // not exit normally or does not end within ten seconds.
    int Stop(int signal);

private:
    std::filesystem::path m_work;
    pid_t m_pid = -1;
    std::string m_url;
    int m_port = 0;
};

struct HttpAnswer {
    int status = 0;  // 0: no answer
    std::string head, body;
};

// Sends `request` as it stands to 127.0.0.1:`port` and reads the answer to
// the end (the request should say "Connection: close").
HttpAnswer RawHttp(int port, const std::string& request);
// A POST of `body` to `path`, form-encoded.
HttpAnswer Post(int port, const std::string& path, const std::string& body);
HttpAnswer Get(int port, const std::string& path);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The bytes a gzip file unpacks to; empty when it does not unpack.
std::string Gunzip(const std::string& packed);

}  // namespace zantest
