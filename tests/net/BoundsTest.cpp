// No server and no file holds the caller or fills the disk for ever: the form
// exchange and the downloads end when a server falls silent, downloads give
// up on a connect nobody answers, and unpacking stops at its limit. The
// limits are shortened here through the library's own setting, so the parts
// are driven directly, as the exports drive them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "NetTestSupport.h"
#include "TestServer.h"
#include "fx/Resources.h"
#include "fx/ui/Window.h"
#include "net/CgiExchange.h"
#include "net/Installer.h"
#include "net/Limits.h"
#include "net/res/Resources.h"

using zantest::BoxRecorder;
using zantest::NetLibrary;
using zantest::ReadAll;
using zantest::WriteAll;
using zantest::Reply;
using zantest::TestServer;
using Silence = zantest::Reply::Silence;
using SilenceEnd = zantest::TestServer::SilenceEnd;

namespace {

// The stall limit for these tests, and the pause of a trickle that must get
// through: well inside the limit, yet the whole trickle lasts twice as long.
constexpr long kStallMs = 600;
constexpr int kTricklePauseMs = 150;
constexpr size_t kTricklePieces = 8;

std::string downloadFailure(int code)
{
    return "필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[" + std::to_string(code) +
           "]\n\n다시 시도하기 바랍니다.";
}

zan::net::Limits shortened()
{
    zan::net::Limits limits;
    limits.stallMs = kStallMs;
    limits.downloadConnectMs = kStallMs;
    return limits;
}

class BoundsTest : public ::testing::Test {
protected:
    BoundsTest() { std::filesystem::create_directories(tmp); }
    std::string sys(const std::string& name) const { return net.Root().system32() + "/" + name; }
    // What GetFile runs, with the limits this test set.
    int install(const std::string& url, const std::string& localPath)
    {
        fx::ModuleGuard guard(zan::net::Resources());
        return zan::net::InstallFile(url.c_str(), localPath.c_str(), nullptr, nullptr);
    }
    std::string exchange(const std::string& url)
    {
        fx::ModuleGuard guard(zan::net::Resources());
        return zan::net::ExchangeCgi(url.c_str(), "mid=shop1", 3000).str();
    }
    void expectStagingEmpty() const
    {
        const std::string staging = tmp + "/ZANvel-" + std::to_string(::geteuid());
        for (const auto& entry : std::filesystem::directory_iterator(staging))
            ADD_FAILURE() << "left behind: " << entry.path();
    }

    NetLibrary net;
    std::string tmp = net.Root().path() + "/tmp";
    zantest::ScopedEnv tmpdir{"TMPDIR", tmp};
    zan::net::ScopedLimits limits{shortened()};
    BoxRecorder boxes;
};

// Each way the library talks to a server, against a server that falls silent
// before its answer, falls silent in the middle of the body, or trickles the
// body slower than anything else here but faster than the stall limit.
TEST_F(BoundsTest, SilentServerEndsTheTransferTrickleDoesNot)
{
    enum class Way { Cgi, PlainFile, PackedModule };
    struct Fault {
        const char* name;
        Silence silence;
        bool trickle;
    };
    const Fault faults[] = {
        {"silent after the request", Silence::BeforeHead, false},
        {"silent in the body", Silence::InBody, false},
        {"trickle", Silence::None, true},
    };
    std::string cgiBody;
    for (int i = 0; i < 30; ++i)
        cgiBody += "0123456789";
    const std::string module = zantest::BinaryBytes(3000);
    const std::string packedModule = zantest::Gzip(module);

    for (Way way : {Way::Cgi, Way::PlainFile, Way::PackedModule}) {
        for (const Fault& f : faults) {
            const char* wayName = way == Way::Cgi ? "cgi" : way == Way::PlainFile ? "plain file" : "packed module";
            SCOPED_TRACE(std::string(wayName) + ", " + f.name);
            boxes.forgetBoxes();
            TestServer server;
            const std::string body = way == Way::Cgi         ? cgiBody
                                     : way == Way::PlainFile ? "plain certificate, 32 bytes long"
                                                             : packedModule;
            Reply reply = Reply::Ok(body);
            reply.silence = f.silence;
            reply.silentAfter = way == Way::Cgi ? 150 : body.size() / 2;
            if (f.trickle) {
                reply.paceBytes = (body.size() + kTricklePieces - 1) / kTricklePieces;
                reply.paceDelayMs = kTricklePauseMs;
            }
            const int windowsBefore = Window::LiveCount();

            if (way == Way::Cgi) {
                server.Serve("/cgi-bin/info.cgi", reply);
                const std::string answer = exchange(server.Url("/cgi-bin/info.cgi"));
                if (f.trickle) {
                    EXPECT_EQ(answer, cgiBody);
                    EXPECT_TRUE(boxes.boxes().empty());
                } else {
                    // The reply keeps the whole pieces that came before the silence.
                    EXPECT_EQ(answer, f.silence == Silence::InBody ? cgiBody.substr(0, 100) : "");
                    ASSERT_EQ(boxes.boxes().size(), 1u);
                    EXPECT_EQ(boxes.boxes()[0].text, "Error : (28) Operation timed out: no data moved for 600 milliseconds");
                    EXPECT_EQ(boxes.boxes()[0].caption, "통신 에러");
                }
            } else {
                const bool packed = way == Way::PackedModule;
                const std::string local = packed ? sys("ZANcd.dll") : net.Root().windows() + "/00.cert";
                const std::string path = packed ? "/files/ZANcd.dll" : "/cert/00.cert";
                server.Serve(packed ? path + ".gz" : path, reply);
                WriteAll(local, "installed before");
                const int result = install(server.Url(path), local);
                if (f.trickle) {
                    EXPECT_EQ(result, 1);
                    EXPECT_EQ(ReadAll(local), packed ? module : body);
                    EXPECT_TRUE(boxes.boxes().empty());
                } else {
                    EXPECT_EQ(result, 0);
                    EXPECT_EQ(ReadAll(local), "installed before");
                    std::vector<std::string> texts;
                    for (const auto& b : boxes.boxes())
                        texts.push_back(b.text);
                    EXPECT_EQ(texts, std::vector<std::string>{downloadFailure(20007)});
                }
                EXPECT_EQ(Window::LiveCount(), windowsBefore);  // the progress window is gone
            }
            // The client hung up on the silence; the server never had to let go.
            const std::vector<SilenceEnd> expected =
                f.trickle ? std::vector<SilenceEnd>{} : std::vector<SilenceEnd>{SilenceEnd::ClientHungUp};
            EXPECT_EQ(server.SettledSilences(), expected);
            EXPECT_EQ(server.Requests().size(), 1u);  // never tried again
        }
    }
}

// A connect that nobody answers ends at the download's connect time-out. Had
// the client waited on, it would have got through once the port opened.
TEST_F(BoundsTest, UnansweredConnectEndsTheDownload)
{
    for (const char* name : {"00.cert", "ZANhp.dll"}) {
        SCOPED_TRACE(name);
        boxes.forgetBoxes();
        zantest::UnansweredPort port(3000);
        const std::string local = net.Root().windows() + "/" + name;
        EXPECT_EQ(install(port.Url(std::string("/files/") + name), local), 0);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, downloadFailure(20007));
        EXPECT_FALSE(zantest::Exists(local));
        EXPECT_EQ(port.LateConnects(), 0);
    }
}

// Packed content that is no gzip, or unpacks past the limit, is never
// installed, and nothing of it stays in the staging folder.
TEST_F(BoundsTest, PackedFileThatIsNoModuleInstallsNothing)
{
    zan::net::Limits small = shortened();
    small.unpackedBytes = 64 * 1024;
    zan::net::ScopedLimits smallUnpacking(small);
    struct Case {
        const char* name;
        std::string body;
        bool installed;
    };
    const std::string atLimit = zantest::BinaryBytes(64 * 1024);
    const Case cases[] = {
        {"page of a captive portal", "<html><body>Please log in to the network</body></html>", false},
        {"empty body", "", false},
        {"exactly the limit", zantest::Gzip(atLimit), true},
        {"one byte past the limit", zantest::Gzip(std::string(64 * 1024 + 1, '\0')), false},
        {"zeros 128 times the limit", zantest::Gzip(std::string(8 * 1024 * 1024, '\0')), false},
    };
    TestServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.forgetBoxes();
        server.Serve("/files/ZANcd.dll.gz", Reply::Ok(c.body));
        WriteAll(sys("ZANcd.dll"), "working module");
        EXPECT_EQ(install(server.Url("/files/ZANcd.dll"), sys("ZANcd.dll")), c.installed ? 1 : 0);
        EXPECT_EQ(ReadAll(sys("ZANcd.dll")), c.installed ? atLimit : "working module");
        std::vector<std::string> texts;
        for (const auto& b : boxes.boxes())
            texts.push_back(b.text);
        EXPECT_EQ(texts, c.installed ? std::vector<std::string>{}
                                     : std::vector<std::string>{"UNCOMPRESS FAILED.\n[_gzread_ in gz_uncomress function]"});
        expectStagingEmpty();
        for (const auto& entry : std::filesystem::directory_iterator(net.Root().system32()))
            EXPECT_EQ(entry.path().filename().string().rfind("ZANcd.dll.", 0), std::string::npos) << entry.path();
    }
}

}  // namespace
