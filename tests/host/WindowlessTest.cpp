// Runs that show no window load no window toolkit: the libraries keep their
// window code in window parts that only a window loads. The dynamic linker
// of the child reports every library it looks for (LD_DEBUG=libs); a run
// that shows the host's own windows is the check that the report names the
// toolkit when it is loaded.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "RunZanpay.h"
#include "TempMachineRoot.h"
#include "TestServer.h"
#include "fx/Files.h"
#include "zan/Protocol.h"

namespace {

using zantest::Outcome;
using zantest::zanpay;

// Sets an environment variable for the children started while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool mentionsQt(const std::string& linkerReport) { return linkerReport.find("libQt6") != std::string::npos; }

TEST(Windowless, RunsThatShowNoWindowLoadNoWindowToolkit)
{
#if defined(__SANITIZE_ADDRESS__)
    // zanpay of the sanitizer builds loads the window layer at start (see
    // host/CMakeLists.txt); the normal build is the one this checks.
    GTEST_SKIP() << "the sanitizer build of zanpay loads the window layer at start";
#endif
    zantest::TempMachineRoot root;
    ASSERT_EQ(zanpay(root, {"install", "--root", root.path()}).status, 0);
    for (const char* part : {"libzanfxui.so", "ZANmain-window.so", "ZANnet-window.so", "ZANcrypt32-window.so", "zanpay-window.so"})
        EXPECT_TRUE(fx::FileExists((root.system32() + "/" + part).c_str())) << part << " not installed";

    zantest::TestServer server;
    server.Serve("/plugin/info.jsp", zantest::Reply::Ok("result=ok\n"));
    const std::string vcard = root.path() + "/vcard.txt", calls = root.path() + "/calls.txt";
    ASSERT_TRUE(fx::WriteFileAtomically(vcard.c_str(), "payMethod=VCard\nprice=1000\nreqSign=noconfirm\n"));
    ASSERT_TRUE(fx::WriteFileAtomically(
        calls.c_str(), "0\t" + server.Url("/plugin/") + "\n2\tmid\tshop001\n3\tmid\n5\n"));
    const std::string base = "--root=" + root.path();

    struct Case {
        std::vector<std::string> args;
        const char* says;   // a line of stdout that shows the run did its work
        bool showsWindows;
    } cases[] = {
        {{"cgi", base, server.Url("/plugin/info.jsp"), "mid=shop001&price=1000"}, "reply: result=ok", false},
        {{"cipher", base, vcard}, "result: 1", false},
        {{"script", base, calls}, "reply: SUCCESS", false},
        // The receipt of a cipher step without "noconfirm" is a window.
        {{"cipher", base, "--auto", root.path() + "/confirm.auto", root.path() + "/confirm.txt"}, "result: 1", true},
    };
    ASSERT_TRUE(fx::WriteFileAtomically((root.path() + "/confirm.txt").c_str(), "payMethod=VCard\nprice=1000\n"));
    ASSERT_TRUE(fx::WriteFileAtomically((root.path() + "/confirm.auto").c_str(), "dialog 130 click 1\n"));

    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome run;
        {
            ScopedEnv report("LD_DEBUG", "libs");
            run = zanpay(root, c.args);
        }
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(mentionsQt(run.err), c.showsWindows);
    }
}

// A window part that is not there is reported by name, and the call that
// needed it gives its failure answer; what needs no window still works.
TEST(Windowless, AMissingWindowPartIsReportedAndTheCallFails)
{
    zantest::TempMachineRoot root;
    // zanpay with the runtime and the libraries beside it, but none of the
    // libraries' window parts (the window layer is there: the sanitizer
    // builds of zanpay need it at start).
    const std::string bare = root.path() + "/bare";
    ASSERT_TRUE(fx::CreateDirectory(bare.c_str()));
    for (const char* file : {"zanpay", zan::kRuntimeLibrary, "libzanfxui.so", zan::kMainLibrary, zan::kNetLibrary,
                             zan::kCryptLibrary, zan::kToolkitLibrary}) {
        const std::string from = zantest::TempMachineRoot::buildOutputDir() + "/" + file;
        ASSERT_TRUE(fx::CopyFile(from.c_str(), (bare + "/" + file).c_str(), false)) << file;
    }
    ASSERT_EQ(chmod((bare + "/zanpay").c_str(), 0755), 0);
    Outcome install = zantest::run(root, {bare + "/zanpay", "install", "--root", root.path()});
    ASSERT_EQ(install.status, 0) << install.err;
    const std::string vcard = root.path() + "/vcard.txt", receipt = root.path() + "/receipt.txt";
    ASSERT_TRUE(fx::WriteFileAtomically(vcard.c_str(), "payMethod=VCard\nprice=1000\nreqSign=noconfirm\n"));
    ASSERT_TRUE(fx::WriteFileAtomically(receipt.c_str(), "payMethod=VCard\nprice=1000\n"));
    const std::string base = "--root=" + root.path();

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;      // on stdout
        const char* missing;   // the part named on stderr, or nullptr
    } cases[] = {
        {{"cipher", base, vcard}, 0, "result: 1", nullptr},
        {{"cipher", base, receipt}, 0, "result: 0", "ZANcrypt32-window.so"},
        {{"gallery", base, root.path() + "/pictures"}, 1, "", "zanpay-window.so"},
    };
    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> argv{bare + "/zanpay"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Outcome run = zantest::run(root, argv);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        if (c.missing)
            EXPECT_NE(run.err.find(std::string("cannot load the window part ") + bare + "/" + c.missing),
                      std::string::npos)
                << run.err;
        else
            EXPECT_EQ(run.err.find("window part"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fx::FileExists((root.path() + "/pictures").c_str()));
}

}  // namespace
