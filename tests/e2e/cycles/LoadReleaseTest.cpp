// The libraries are loaded and released around single calls, thousands of
// times in a browser's life. Each cycle here loads one library from the
// machine root, makes a real call into it and releases it; after a warm-up
// the resident memory of the process must stay flat over 1000 cycles.
//
// Resident memory moves by itself: the allocator keeps freed pages, the
// loader maps and unmaps whole libraries, the first calls fill caches of
// OpenSSL and libcurl. So the warm-up comes first and the bound is
// generous: 4 MiB over 1000 cycles of one library. What it must catch is memory that a
// cycle leaves behind for good: even one page (4 KiB) per cycle is 4 MiB
// over the run, a library left mapped is far more.
//
// The loopback server runs in a process of its own: its threads (one per
// connection, kept until it stops) would otherwise count as the library's.
//
// Under AddressSanitizer freed memory is held in quarantine, so resident
// memory grows by design; there the cycles still run and the leak checker
// at exit is what fails on anything left behind.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <functional>
#include <stdexcept>
#include <string>

#include "TempMachineRoot.h"
#include "TestServer.h"
#include "fx/Library.h"
#include "toolkit/ZANcrypto.h"
#include "zan/Exports.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuarantine = true;
#else
constexpr bool kQuarantine = false;
#endif

namespace {

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The loopback server in a child process, answering until the object goes away.
class ServerProcess {
public:
    ServerProcess()
    {
        int port[2], hold[2];
        if (::pipe(port) != 0 || ::pipe(hold) != 0)
            throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(port[0]);
            ::close(hold[1]);
            {
                zantest::TestServer server;
                server.Serve("/plugin/info.jsp", zantest::Reply::Ok(kReply));
                const uint16_t number = server.Port();
                (void)!::write(port[1], &number, sizeof number);
                char byte;
                while (::read(hold[0], &byte, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(port[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        uint16_t number = 0;
        if (::read(port[0], &number, sizeof number) != sizeof number)
            throw std::runtime_error("the server process did not start");
        ::close(port[0]);
        m_base = "http://127.0.0.1:" + std::to_string(number);
    }
    ~ServerProcess()
    {
        ::close(m_hold);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::string Url(const std::string& path) const { return m_base + path; }
    static constexpr const char* kReply = "resultcode=00|paymethod=Card|";

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    std::string m_base;
};

// One load, one real call, one release.
using Cycle = bool (*)(const std::string& system32, const ServerProcess& server);

bool MainCycle(const std::string& system32, const ServerProcess& server)
{
    fx::Library main = fx::Library::Load((system32 + "/" + zan::kMainLibrary).c_str());
    auto call = main.Function<zan::MInterfaceFn>("MInterface");
    return call && call(0, server.Url("/plugin/"), "") == "SUCCESS" && call(2, "paymethod", "Card") == "SUCCESS" &&
           call(3, "paymethod", "") == "Card" && call(1, "", "") == "SUCCESS";
}

bool NetCycle(const std::string& system32, const ServerProcess& server)
{
    fx::Library net = fx::Library::Load((system32 + "/" + zan::kNetLibrary).c_str());
    auto connect = net.Function<zan::ConnectCgiFn>("ConnectCgi");
    if (!connect)
        return false;
    CString reply;
    connect(server.Url("/plugin/info.jsp").c_str(), "mid=shop001", &reply, 3000);
    return reply == ServerProcess::kReply;
}

bool CryptCycle(const std::string& system32, const ServerProcess&)
{
    fx::Library crypt = fx::Library::Load((system32 + "/" + zan::kCryptLibrary).c_str());
    auto decrypt = crypt.Function<zan::ZANdecryptFn>("ZANdecrypt");
    if (!decrypt)
        return false;
    CString out;
    decrypt("bm90IHRoZSBtZXNzYWdl", &out, "MDEyMzQ1Njc4OWFiY2RlZg==", "RC4");
    return true;
}

bool ToolkitCycle(const std::string& system32, const ServerProcess&)
{
    fx::Library toolkit = fx::Library::Load((system32 + "/" + zan::kToolkitLibrary).c_str());
    auto setup = toolkit.Function<int (*)()>("zc_setup");
    auto random = toolkit.Function<int (*)(unsigned char*, int)>("zc_random_bytes");
    unsigned char bytes[16];
    return setup && random && setup() == 1 && random(bytes, sizeof bytes) == 1;
}

struct Library {
    const char* name;
    Cycle cycle;
};

void PrintTo(const Library& library, std::ostream* out) { *out << library.name; }

class LoadRelease : public ::testing::TestWithParam<Library> {
protected:
    LoadRelease()
    {
        for (const char* lib : {zan::kMainLibrary, zan::kNetLibrary, zan::kCryptLibrary, zan::kToolkitLibrary})
            root.install(lib);
    }

    zantest::TempMachineRoot root;
    ServerProcess server;
};

TEST_P(LoadRelease, ThousandCyclesKeepMemoryFlat)
{
    const Cycle cycle = GetParam().cycle;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(cycle(root.system32(), server)) << "warm-up cycle " << i;
    const long before = ResidentBytes();
    const int cycles = kQuarantine ? 200 : 1000;
    for (int i = 0; i < cycles; ++i)
        ASSERT_TRUE(cycle(root.system32(), server)) << "cycle " << i;
    const long grown = ResidentBytes() - before;
    std::printf("%s: resident memory after %d cycles: %+ld KiB\n", GetParam().name, cycles, grown / 1024);
    if (!kQuarantine) {
        EXPECT_LT(grown, 4L << 20) << "a cycle leaves memory behind";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, LoadRelease,
                         ::testing::Values(Library{"ZANmain", MainCycle}, Library{"ZANnet", NetCycle},
                                           Library{"ZANcrypt32", CryptCycle}, Library{"ZANcrypto10", ToolkitCycle}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
