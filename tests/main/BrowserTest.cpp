// Opening the help page: the desktop's opener first, then the browser
// command registered for ".htm" ($BROWSER), run without a shell parsing it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "TempMachineRoot.h"
#include "fx/Files.h"
#include "main/command/Browser.h"

using zanmain::RegistryRoot;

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
        EXPECT_EQ(zanmain::BrowserCommandPrefix(registered), prefix) << registered;
}

TEST(BrowserCommand, SplitLikeACommandLine)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(zanmain::SplitCommandLine("\"/opt/my browser/run\" --new  -x "), (Words{"/opt/my browser/run", "--new", "-x"}));
    EXPECT_EQ(zanmain::SplitCommandLine("web\t\"\""), (Words{"web", ""}));
    EXPECT_EQ(zanmain::SplitCommandLine("   "), Words{});
}

TEST(Registry, HtmClassAndItsOpenCommandComeFromTheBrowserVariable)
{
    char out[zanmain::kRegistryValueLimit];
    {
        ScopedEnv browser("BROWSER", "");
        std::strcpy(out, "untouched");
        EXPECT_EQ(zanmain::ReadRegistryDefault(RegistryRoot::ClassesRoot, ".htm", out), zanmain::kErrorFileNotFound);
        EXPECT_STREQ(out, "untouched");
    }
    ScopedEnv browser("BROWSER", "/usr/bin/web --new %s:lynx");
    EXPECT_EQ(zanmain::ReadRegistryDefault(RegistryRoot::ClassesRoot, ".HTM", out), 0);
    EXPECT_STREQ(out, "htmlfile");
    EXPECT_EQ(zanmain::ReadRegistryDefault(RegistryRoot::ClassesRoot, "htmlfile\\shell\\open\\command", out), 0);
    EXPECT_STREQ(out, "/usr/bin/web --new %1");
    EXPECT_EQ(zanmain::ReadRegistryDefault(RegistryRoot::LocalMachine, ".htm", out), zanmain::kErrorFileNotFound);
    EXPECT_EQ(zanmain::ReadRegistryDefault(RegistryRoot::ClassesRoot, ".txt", out), zanmain::kErrorFileNotFound);
}

TEST(Registry, LongValueIsCutToTheBuffer)
{
    ScopedEnv browser("BROWSER", std::string(400, 'b'));
    char out[zanmain::kRegistryValueLimit + 8];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(zanmain::ReadRegistryDefault(RegistryRoot::ClassesRoot, "htmlfile\\shell\\open\\command", out), 0);
    EXPECT_EQ(std::strlen(out), size_t(zanmain::kRegistryValueLimit - 1));
    EXPECT_EQ(out[zanmain::kRegistryValueLimit], 'Z');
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
    writeScript(bin + "/xdg-open", "printf '[%s]\\n' \"$@\" > " + root.path() + "/opened\n");
    ScopedEnv browser("BROWSER", bin + "/never %s");
    zanmain::OpenInBrowser("http://127.0.0.1/help.htm?a=1&b=2");
    EXPECT_EQ(fx::ReadFile((root.path() + "/opened").c_str()).value_or("<none>"), "[http://127.0.0.1/help.htm?a=1&b=2]\n");
}

TEST_F(OpenInBrowserTest, RegisteredBrowserGetsTheUrlAsOneUntouchedArgument)
{
    writeScript(bin + "/xdg-open", "exit 3\n");
    std::string fifo = root.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string browserPath = bin + "/my browser";
    writeScript(browserPath, "printf '[%s]\\n' \"$@\" > " + fifo + "\n");
    ScopedEnv browser("BROWSER", "\"" + browserPath + "\" --new-window \"%s\"");
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);

    const char* url = "http://127.0.0.1/help?q=$(touch pwned);x=`id` \"&\"";
    zanmain::OpenInBrowser(url);

    // The browser runs in the background: wait for what it writes (no sleep).
    std::string got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 30000), 1) << "the browser never started";
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, size_t(n));
        else if (n == 0 && !got.empty())
            break;
    }
    close(fd);
    EXPECT_EQ(got, std::string("[--new-window]\n[") + url + "]\n");
    EXPECT_FALSE(fx::FileExists("pwned"));
}

TEST_F(OpenInBrowserTest, NothingToOpenWithIsSilent)
{
    writeScript(bin + "/xdg-open", "exit 4\n");
    ScopedEnv browser("BROWSER", "");
    zanmain::OpenInBrowser("http://127.0.0.1/help.htm");
    SUCCEED();
}

}  // namespace
