// The libraries are loaded and released around single calls, thousands of
// times in a browser's life. Each cycle here loads one library from the
// machine root, makes a real call into it and releases it; after a warm-up
// the resident memory of the process must stay flat over 1000 cycles.
//
// Resident memory moves by itself: the allocator keeps freed pages, the
// loader maps and unmaps whole libraries, the first calls fill caches of
// OpenSSL and libcurl. So the warm-up comes first and the bound is
// generous: 6 MiB over 1000 cycles. What it must catch is memory that a
// cycle leaves behind for good: even one page (4 KiB) per cycle is 4 MiB
// over the run, a library left mapped is far more.
//
// Under AddressSanitizer freed memory is held in quarantine, so resident
// memory grows by design; there the cycles still run and the leak checker
// at exit is what fails on anything left behind.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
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

class LoadRelease : public ::testing::Test {
protected:
    LoadRelease()
    {
        for (const char* lib : {zan::kMainLibrary, zan::kNetLibrary, zan::kCryptLibrary, zan::kToolkitLibrary})
            root.install(lib);
        server.Serve("/plugin/info.jsp", zantest::Reply::Ok("resultcode=00|paymethod=Card|"));
    }
    std::string sys(const char* name) const { return root.system32() + "/" + name; }

    // One load, one real call, one release of each library; false when a call failed.
    bool Cycle() const
    {
        bool ok = true;
        {
            fx::Library main = fx::Library::Load(sys(zan::kMainLibrary).c_str());
            auto call = main.Function<zan::MInterfaceFn>("MInterface");
            ok &= call && call(0, server.Url("/plugin/"), "") == "SUCCESS" && call(2, "paymethod", "Card") == "SUCCESS" &&
                  call(3, "paymethod", "") == "Card" && call(1, "", "") == "SUCCESS";
        }
        {
            fx::Library net = fx::Library::Load(sys(zan::kNetLibrary).c_str());
            auto connect = net.Function<zan::ConnectCgiFn>("ConnectCgi");
            CString reply;
            ok &= connect && (connect(server.Url("/plugin/info.jsp").c_str(), "mid=shop001", &reply, 3000), true) &&
                  reply == "resultcode=00|paymethod=Card|";
        }
        {
            fx::Library crypt = fx::Library::Load(sys(zan::kCryptLibrary).c_str());
            auto decrypt = crypt.Function<zan::ZANdecryptFn>("ZANdecrypt");
            CString out;
            ok &= decrypt != nullptr;
            if (decrypt)
                decrypt("not base64 at all!", &out, "MDEyMzQ1Njc4OWFiY2RlZg==", "RC4");
        }
        {
            fx::Library toolkit = fx::Library::Load(sys(zan::kToolkitLibrary).c_str());
            auto setup = toolkit.Function<int (*)()>("zc_setup");
            auto random = toolkit.Function<int (*)(unsigned char*, int)>("zc_random_bytes");
            unsigned char bytes[16];
            ok &= setup && random && setup() == 1 && random(bytes, sizeof bytes) == 1;
        }
        return ok;
    }

    zantest::TempMachineRoot root;
    zantest::TestServer server;
};

TEST_F(LoadRelease, ThousandCyclesKeepMemoryFlat)
{
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(Cycle()) << "warm-up cycle " << i;
    const long before = ResidentBytes();
    const int cycles = kQuarantine ? 200 : 1000;
    for (int i = 0; i < cycles; ++i)
        ASSERT_TRUE(Cycle()) << "cycle " << i;
    const long grown = ResidentBytes() - before;
    std::printf("resident memory after %d cycles: %+ld KiB\n", cycles, grown / 1024);
    if (!kQuarantine)
        EXPECT_LT(grown, 6L << 20) << "a cycle leaves memory behind";
}

}  // namespace
