// Installs that are killed part way: a child process runs GetFile of the
// installed ZANnet.dll (or the runtime's profile writer) and is killed with
// SIGKILL at random moments across the whole install. Whatever the moment,
// the installed file is the old one whole or the new one whole. A disk that
// fills during the download fails with the documented message and keeps the
// old file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <filesystem>
#include <random>

#include "NetTestSupport.h"
#include "TestServer.h"
#include "fx/Profile.h"

extern char** environ;

using zantest::Exists;
using zantest::NetLibrary;
using zantest::ReadAll;
using zantest::WriteAll;
using zantest::Reply;
using zantest::TestServer;

namespace {

// Microseconds of the monotonic clock. (<chrono> cannot be compiled in a
// file whose literals are code page 949.)
long NowMicros()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SleepMicros(long micros) { ::usleep(useconds_t(micros)); }

// The helper process, its standard output on a pipe.
class Child {
public:
    explicit Child(std::vector<std::string> args)
    {
        args.insert(args.begin(), zantest::TempMachineRoot::buildOutputDir() + "/net_crash_child");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
        if (rc != 0)
            throw std::runtime_error("cannot start " + args[0]);
    }
    ~Child()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        ::close(m_out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Kill() const { ::kill(m_pid, SIGKILL); }
    // The wait status.
    int Wait()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return status;
    }
    // Reads until `text` has appeared (or the output ends).
    std::string ReadUntil(const std::string& text)
    {
        char buffer[4096];
        while (m_read.find(text) == std::string::npos) {
            ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_read.append(buffer, size_t(n));
        }
        return m_read;
    }
    std::string Output() { return ReadUntil(std::string(1, '\0')); }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_read;
};

std::string downloadFailure(int code)
{
    return "필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[" + std::to_string(code) +
           "]\\n\\n다시 시도하기 바랍니다.";
}

class CrashSafetyTest : public ::testing::Test {
protected:
    CrashSafetyTest()
    {
        std::filesystem::create_directories(tmp);
        const unsigned seed = std::random_device{}();
        random.seed(seed);
        RecordProperty("seed", std::to_string(seed));
        std::printf("kill moments drawn with seed %u\n", seed);
    }
    std::string sys(const std::string& name) const { return net.Root().system32() + "/" + name; }

    // One uninterrupted run: how long a whole install takes here.
    long TimedRun(const std::vector<std::string>& args)
    {
        const long start = NowMicros();
        Child child(args);
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << child.Output();
        EXPECT_NE(child.Output().find("result: 1"), std::string::npos) << child.Output();
        return NowMicros() - start;
    }
    // A moment from the child's start to a little past a whole run; every
    // second one falls late in the run, where the file is unpacked, flushed
    // and put in place.
    long RandomMoment(long whole, int kill)
    {
        if (kill % 2)
            return std::uniform_int_distribution<long>(whole * 6 / 10, whole * 11 / 10)(random);
        return std::uniform_int_distribution<long>(0, whole * 12 / 10)(random);
    }

    NetLibrary net;
    std::string tmp = net.Root().path() + "/tmp";
    zantest::ScopedEnv tmpdir{"TMPDIR", tmp};
    TestServer server;
    std::mt19937 random;
    static constexpr int kKills = 12;
};

// The file at `path` is one of the two, whole.
::testing::AssertionResult OldOrNew(const std::string& path, const std::string& old, const std::string& fresh)
{
    if (!Exists(path))
        return old.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << path << " is gone";
    const std::string now = ReadAll(path);
    if (now == fresh || (!old.empty() && now == old))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is neither file: " << now.size() << " bytes (old "
                                         << old.size() << ", new " << fresh.size() << ")";
}

TEST_F(CrashSafetyTest, KilledInstallLeavesTheOldFileOrTheNewOne)
{
    struct Case {
        const char* name;
        std::string url;
        std::string local;
        std::string fresh;  // what the install puts there
    };
    const std::string module = zantest::BinaryBytes(4 << 20);
    const std::string cert = "-----BEGIN CERTIFICATE-----\n" + std::string(1 << 20, 'C') + "\n-----END CERTIFICATE-----\n";
    // Paced, so that a kill lands in the transfer as often as around it.
    Reply packed = Reply::Ok(zantest::Gzip(module));
    packed.paceBytes = 16384;
    packed.paceDelayMs = 2;
    Reply plain = Reply::Ok(cert);
    plain.paceBytes = 65536;
    plain.paceDelayMs = 5;
    server.Serve("/plugin/files/ZANcd.dll.gz", packed);
    server.Serve("/plugin/cert/00.cert", plain);
    const Case cases[] = {
        {"packed module", server.Url("/plugin/files/ZANcd.dll"), sys("ZANcd.dll"), module},
        {"plain certificate", server.Url("/plugin/cert/00.cert"), net.Root().windows() + "/00.cert", cert},
    };
    const std::string old = "the file installed before, whole";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(c.local, old);
        const auto whole = TimedRun({"getfile", c.url, c.local});
        ASSERT_EQ(ReadAll(c.local), c.fresh);
        int installed = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            WriteAll(c.local, old);
            Child child({"getfile", c.url, c.local});
            SleepMicros(RandomMoment(whole, kill));
            child.Kill();
            child.Wait();
            EXPECT_TRUE(OldOrNew(c.local, old, c.fresh)) << "kill " << kill;
            installed += ReadAll(c.local) == c.fresh;
        }
        std::printf("%s: %d of %d kills came after the install, %d before it\n", c.name, installed, kKills,
                    kKills - installed);
        // What a killed install left behind never stands in the way of the next.
        WriteAll(c.local, old);
        TimedRun({"getfile", c.url, c.local});
        EXPECT_EQ(ReadAll(c.local), c.fresh);
    }
}

TEST_F(CrashSafetyTest, KilledInstallOfTheToolkitLeavesNoneOrAWholeOne)
{
    // Installing the cipher library fetches the toolkit into the system directory.
    const std::string crypt = zantest::BinaryBytes(1 << 20);
    const std::string toolkit = std::string(3 << 20, 'T') + zantest::BinaryBytes(1 << 20);
    Reply toolkitReply = Reply::Ok(zantest::Gzip(toolkit));
    toolkitReply.paceBytes = 4096;
    toolkitReply.paceDelayMs = 2;
    server.Serve("/plugin/files/ZANcrypt32.dll.gz", Reply::Ok(zantest::Gzip(crypt)));
    server.Serve("/plugin/files/ZANcrypto10.dll.gz", toolkitReply);
    const std::string url = server.Url("/plugin/files/ZANcrypt32.dll");
    const std::string old = "the cipher library installed before";

    WriteAll(sys("ZANcrypt32.dll"), old);
    const auto whole = TimedRun({"getfile", url, sys("ZANcrypt32.dll")});
    ASSERT_EQ(ReadAll(sys("ZANcrypto10.dll")), toolkit);
    for (int kill = 0; kill < kKills; ++kill) {
        WriteAll(sys("ZANcrypt32.dll"), old);
        std::filesystem::remove(sys("ZANcrypto10.dll"));
        Child child({"getfile", url, sys("ZANcrypt32.dll")});
        SleepMicros(RandomMoment(whole, kill));
        child.Kill();
        child.Wait();
        EXPECT_TRUE(OldOrNew(sys("ZANcrypt32.dll"), old, crypt)) << "kill " << kill;
        EXPECT_TRUE(OldOrNew(sys("ZANcrypto10.dll"), "", toolkit)) << "kill " << kill;
    }
    std::filesystem::remove(sys("ZANcrypto10.dll"));
    TimedRun({"getfile", url, sys("ZANcrypt32.dll")});
    EXPECT_EQ(ReadAll(sys("ZANcrypto10.dll")), toolkit);
    EXPECT_FALSE(Exists(sys("ZANcrypto10.dll.gz")));
}

TEST_F(CrashSafetyTest, KilledProfileWriteLeavesTheTableBeforeOrAfter)
{
    // A version table long enough that a write takes a while.
    const std::string table = sys("ZANver41.tbl");
    std::string lines = "[VERSION]\nZANmain.dll=4115\n";
    for (int i = 0; i < 3000; ++i)
        lines += "[MODULE" + std::to_string(i) + "]\nfile=ZANmod" + std::to_string(i) + ".dll\nversion=1,0," +
                 std::to_string(i) + "\n";
    WriteAll(table, lines);
    // The two states the writer alternates between, as the same writer makes them.
    ASSERT_TRUE(fx::WritePrivateProfileString("VERSION", "ZANnet.dll", "4120", table.c_str()));
    const std::string first = ReadAll(table);
    ASSERT_TRUE(fx::WritePrivateProfileString("VERSION", "ZANnet.dll", "4121-a-longer-build", table.c_str()));
    const std::string second = ReadAll(table);

    for (int kill = 0; kill < kKills * 2; ++kill) {
        Child child({"profile", table, "VERSION", "ZANnet.dll", "4120", "4121-a-longer-build"});
        child.ReadUntil("written\n");
        SleepMicros(std::uniform_int_distribution<long>(0, 20000)(random));
        child.Kill();
        child.Wait();
        const std::string now = ReadAll(table);
        EXPECT_TRUE(now == first || now == second) << "kill " << kill << ": " << now.size() << " bytes";
    }
}

TEST_F(CrashSafetyTest, FullDiskFailsWithTheDocumentedMessageAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        std::string url;
        std::string local;
        std::string box;
    };
    // The plain file does not fit; the packed one fits, what it unpacks to does not.
    server.Serve("/plugin/cert/00.cert", Reply::Ok(std::string(400000, 'C')));
    server.Serve("/plugin/files/ZANcd.dll.gz", Reply::Ok(zantest::Gzip(std::string(4 << 20, '\0'))));
    const Case cases[] = {
        {"plain", server.Url("/plugin/cert/00.cert"), net.Root().windows() + "/00.cert", downloadFailure(20005)},
        {"packed", server.Url("/plugin/files/ZANcd.dll"), sys("ZANcd.dll"),
         "UNCOMPRESS FAILED.\\n[_fwrite_ in gz_uncomress function]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = "the file installed before, whole";
        WriteAll(c.local, old);
        Child child({"getfile", c.url, c.local, "100000"});
        const int status = child.Wait();
        const std::string out = child.Output();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_EQ(out, "box: " + c.box + "\nresult: 0\n");
        EXPECT_EQ(ReadAll(c.local), old);
    }
}

}  // namespace
