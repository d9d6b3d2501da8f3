// Opening the help page: the desktop's opener first, then the browser
// command registered for ".htm" ($BROWSER), run without a shell parsing it,
// in the background.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "TempMachineRoot.h"
#include "fx/Files.h"
#include "main/command/Browser.h"

using zan::main::RegistryRoot;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        m_had = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { m_had ? (void)setenv(m_name, m_old.c_str(), 1) : (void)unsetenv(m_name); }
private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

void writeScript(const std::string& path, const std::string& body)
{
    ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), "#!/bin/sh\n" + body));
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

TEST(BrowserCommand, CutAtThePlaceholder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:/browser.exe\" -nohome \"%1\"", "\"C:/browser.exe\" -nohome "},
        {"browser %1", "browser "},
        {"browser -url %1 -new", "browser -url "},
        {"browser \"%1\" %1", "browser "},
        {"browser", "browser"},
        {"", ""},
    };
    for (const auto& [registered, prefix] : cases)
        EXPECT_EQ(zan::main::BrowserCommandPrefix(registered), prefix) << registered;
}

TEST(BrowserCommand, SplitLikeACommandLine)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(zan::main::SplitCommandLine("\"/opt/my browser/run\" --new  -x "), (Words{"/opt/my browser/run", "--new", "-x"}));
    EXPECT_EQ(zan::main::SplitCommandLine("web\t\"\""), (Words{"web", ""}));
    EXPECT_EQ(zan::main::SplitCommandLine("   "), Words{});
}

TEST(Registry, HtmClassAndItsOpenCommandComeFromTheBrowserVariable)
{
    char out[zan::main::kRegistryValueLimit];
    {
        ScopedEnv browser("BROWSER", "");
        std::strcpy(out, "untouched");
        EXPECT_EQ(zan::main::ReadRegistryDefault(RegistryRoot::ClassesRoot, ".htm", out), zan::main::kErrorFileNotFound);
        EXPECT_STREQ(out, "untouched");
    }
    ScopedEnv browser("BROWSER", "/usr/bin/web --new %s:lynx");
    EXPECT_EQ(zan::main::ReadRegistryDefault(RegistryRoot::ClassesRoot, ".HTM", out), 0);
    EXPECT_STREQ(out, "htmlfile");
    EXPECT_EQ(zan::main::ReadRegistryDefault(RegistryRoot::ClassesRoot, "htmlfile\\shell\\open\\command", out), 0);
    EXPECT_STREQ(out, "/usr/bin/web --new %1");
    EXPECT_EQ(zan::main::ReadRegistryDefault(RegistryRoot::LocalMachine, ".htm", out), zan::main::kErrorFileNotFound);
    EXPECT_EQ(zan::main::ReadRegistryDefault(RegistryRoot::ClassesRoot, ".txt", out), zan::main::kErrorFileNotFound);
}

TEST(Registry, LongValueIsCutToTheBuffer)
{
    ScopedEnv browser("BROWSER", std::string(400, 'b'));
    char out[zan::main::kRegistryValueLimit + 8];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(zan::main::ReadRegistryDefault(RegistryRoot::ClassesRoot, "htmlfile\\shell\\open\\command", out), 0);
    EXPECT_EQ(std::strlen(out), size_t(zan::main::kRegistryValueLimit - 1));
    EXPECT_EQ(out[zan::main::kRegistryValueLimit], 'Z');
}

// A named pipe the programs started in the background report through: the
// test waits for what they write instead of sleeping.
class Fifo {
public:
    explicit Fifo(std::string path) : m_path(std::move(path))
    {
        if (mkfifo(m_path.c_str(), 0600) == 0)
            m_fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~Fifo()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    bool ok() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // Everything the writers wrote up to their closing it; empty when nobody
    // wrote anything (the guard is only against a test that would hang).
    std::string readAll()
    {
        std::string got;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 30000) != 1)
                return got;
            char buf[512];
            ssize_t n = read(m_fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, size_t(n));
            else if (n == 0 && !got.empty())
                return got;
        }
    }

private:
    std::string m_path;
    int m_fd = -1;
};

// The parent process id of `pid`, from /proc; -1 when it is gone.
pid_t parentOf(pid_t pid)
{
    auto stat = fx::ReadFile(("/proc/" + std::to_string(pid) + "/stat").c_str());
    if (!stat)
        return -1;
    // "pid (name) state ppid ...": the name may hold blanks, so after its ")".
    std::istringstream rest(stat->substr(stat->rfind(')') + 1));
    std::string state;
    pid_t ppid = -1;
    rest >> state >> ppid;
    return ppid;
}

class OpenInBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin = root.path() + "/bin";
        ASSERT_TRUE(fx::CreateDirectory(bin.c_str()));
        const char* oldPath = std::getenv("PATH");
        path = std::make_unique<ScopedEnv>("PATH", bin + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    }
    zantest::TempMachineRoot root;
    std::string bin;
    std::unique_ptr<ScopedEnv> path;
};

TEST_F(OpenInBrowserTest, DesktopOpenerComesFirst)
{
    Fifo opened(root.path() + "/opened");
    ASSERT_TRUE(opened.ok());
    writeScript(bin + "/xdg-open", "printf '[%s]\\n' \"$@\" > " + opened.path() + "\n");
    writeScript(bin + "/never", "echo never > " + opened.path() + "\n");
    ScopedEnv browser("BROWSER", bin + "/never %s");
    zan::main::OpenInBrowser("http://127.0.0.1/help.htm?a=1&b=2");
    EXPECT_EQ(opened.readAll(), "[http://127.0.0.1/help.htm?a=1&b=2]\n");
}

TEST_F(OpenInBrowserTest, RegisteredBrowserGetsTheUrlAsOneUntouchedArgument)
{
    writeScript(bin + "/xdg-open", "exit 3\n");
    Fifo opened(root.path() + "/opened");
    ASSERT_TRUE(opened.ok());
    std::string browserPath = bin + "/my browser";
    writeScript(browserPath, "printf '[%s]\\n' \"$@\" > " + opened.path() + "\n");
    ScopedEnv browser("BROWSER", "\"" + browserPath + "\" --new-window \"%s\"");

    const char* url = "http://127.0.0.1/help?q=$(touch pwned);x=`id` \"&\"";
    zan::main::OpenInBrowser(url);

    EXPECT_EQ(opened.readAll(), std::string("[--new-window]\n[") + url + "]\n");
    EXPECT_FALSE(fx::FileExists("pwned"));
}

// Without a desktop it knows, xdg-open keeps the browser in the foreground
// until the person closes it; a registered browser may do the same. Either
// way the caller (the modal payment window) must not wait for it, and no
// child of the caller may be left to become a zombie.
TEST_F(OpenInBrowserTest, ReturnsWhileTheBrowserRunsAndLeavesNoChild)
{
    // The browser reports its process id, then runs until the test lets it go.
    const std::string release = root.path() + "/release";
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    Fifo started(root.path() + "/started");
    ASSERT_TRUE(started.ok());
    const std::string runningBrowser = "echo $$ > " + started.path() + "\nread line < " + release + "\n";
    struct Case {
        const char* what;
        std::string xdgOpen;
        std::string browser;
    } cases[] = {
        {"the desktop opener runs the browser", runningBrowser, ""},
        {"the registered browser", "exit 3\n", bin + "/browser %s"},
    };
    writeScript(bin + "/browser", runningBrowser);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeScript(bin + "/xdg-open", c.xdgOpen);
        ScopedEnv browser("BROWSER", c.browser);

        // The call runs on a thread of its own that says through a pipe
        // when it came back (the poll limit only keeps a fault from hanging).
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        std::thread call([&] {
            zan::main::OpenInBrowser("http://127.0.0.1/help/");
            (void)!write(done[1], "r", 1);
        });
        const pid_t pid = std::atoi(started.readAll().c_str());
        // The browser waits for the release below, so the call can only
        // have come back if it did not wait for the browser.
        pollfd returned{done[0], POLLIN, 0};
        EXPECT_EQ(poll(&returned, 1, 30000), 1) << "OpenInBrowser waits for the browser";
        EXPECT_GT(pid, 0) << "the browser never started";
        EXPECT_EQ(kill(pid, 0), 0) << "the browser is gone already";
        EXPECT_NE(parentOf(pid), getpid()) << "the browser is a child of the caller";
        const pid_t child = waitpid(-1, nullptr, WNOHANG);
        const int why = errno;
        EXPECT_EQ(child, -1) << "a child of the caller is left";
        EXPECT_EQ(why, ECHILD);

        // Let the browser end (it opens the release pipe once it has started).
        if (pid > 0) {
            int fd = open(release.c_str(), O_WRONLY);
            EXPECT_GE(fd, 0);
            EXPECT_EQ(write(fd, "\n", 1), 1);
            close(fd);
        }
        call.join();
        close(done[0]);
        close(done[1]);
    }
}

TEST_F(OpenInBrowserTest, NothingToOpenWithIsSilent)
{
    writeScript(bin + "/xdg-open", "exit 4\n");
    ScopedEnv browser("BROWSER", "");
    zan::main::OpenInBrowser("http://127.0.0.1/help.htm");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the caller is left";
}

}  // namespace
