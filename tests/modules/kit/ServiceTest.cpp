// The service call through the built network library, installed in a
// machine root as on a buyer's machine, against a loopback server.
#include <gtest/gtest.h>

#include <cstdio>

#include "TempMachineRoot.h"
#include "TestServer.h"
#include "UiObserver.h"
#include "fx/ui/Application.h"
#include "modules/kit/Service.h"
#include "zan/Records.h"

using namespace zan::modkit;
using zantest::Reply;

namespace {

// Each test gets the UI application, a temporary machine root with ZANnet.dll installed, and a
// loopback server. An observer records the message boxes shown. The session's plug-in URL points
// at the server's /plugin/ path.
class ModkitService : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx::EnsureApplication();
        root.install("ZANnet.dll");
        session.pluginUrl = server.Url("/plugin/").c_str();
    }
    zantest::TempMachineRoot root;
    zantest::TestServer server;
    zantest::UiObserver observer;
    PaySession session{};
};

}  // namespace

// The request goes to the origin of the plug-in URL plus the given path, as a POST with a
// percent-encoded body. Here "1 2&3" becomes 1%202%263. A key absent from the reply reads as "".
TEST_F(ModkitService, PostsEncodedFieldsToTheOriginPlusPathAndReadsTheReply)
{
    server.Serve("/service/isp/auth", Reply::Ok("result=0000\nvcardname=\xB1\xB9\xB9\xCE\nsessionkey=00ff\n"));
    ServiceReply reply = CallService(session, "/service/isp/auth",
                                     {{"mid", "shop01"}, {"price", "1000"}, {"password", "1 2&3"}});
    EXPECT_EQ(reply.outcome, ServiceOutcome::Accepted);
    EXPECT_EQ(reply.Value("vcardname"), "\xB1\xB9\xB9\xCE");
    EXPECT_EQ(reply.Value("sessionkey"), "00ff");
    EXPECT_EQ(reply.Value("missing"), "");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/service/isp/auth");  // the plug-in path is not part of it
    EXPECT_EQ(requests[0].body, "mid=shop01&price=1000&password=1%202%263");
    EXPECT_TRUE(observer.boxes().empty());
}

// A refusal still keeps its code in result.
TEST_F(ModkitService, RefusalCarriesItsCode)
{
    server.Serve("/service/isp/auth", Reply::Ok("result=2001\n"));
    ServiceReply reply = CallService(session, "/service/isp/auth", {});
    EXPECT_EQ(reply.outcome, ServiceOutcome::Refused);
    EXPECT_EQ(reply.result, "2001");
}

// A 500 counts as Unreachable even with a body that says 0000, and so do an unserved path, an
// empty plug-in URL and one without a host. Each comes with an empty code.
TEST_F(ModkitService, EveryFailureToGetAnAnswerIsUnreachable)
{
    server.Serve("/service/broken", Reply::Status(500, "result=0000"));
    struct Case {
        const char* name;
        std::string pluginUrl;
        const char* path;
    };
    const Case cases[] = {
        {"status 500", server.Url("/plugin/"), "/service/broken"},
        {"not served (404)", server.Url("/plugin/"), "/service/none"},
        {"no plug-in URL", "", "/service/isp/auth"},
        {"plug-in URL without a host", "plugin/", "/service/isp/auth"},
    };
    for (const Case& c : cases) {
        session.pluginUrl = c.pluginUrl.c_str();
        ServiceReply reply = CallService(session, c.path, {{"a", "b"}});
        EXPECT_EQ(reply.outcome, ServiceOutcome::Unreachable) << c.name;
        EXPECT_EQ(reply.result, "") << c.name;
    }
}

// Leaving the block destroys the server, so the port it held has nothing listening.
TEST_F(ModkitService, ClosedPortIsUnreachable)
{
    // A port that was just free: nothing listens, the connect is refused.
    std::string url;
    {
        zantest::TestServer gone;
        url = gone.Url("/plugin/");
    }
    session.pluginUrl = url.c_str();
    ServiceReply reply = CallService(session, "/service/isp/auth", {});
    EXPECT_EQ(reply.outcome, ServiceOutcome::Unreachable);
    // One message box shows the network library reported the failure.
    EXPECT_EQ(observer.boxes().size(), 1u);  // the network library said why
}

// With ZANnet.dll removed from the root's system32, the call gives Unreachable and nothing reaches
// the server.
TEST_F(ModkitService, WithoutTheNetworkLibraryNothingIsSent)
{
    std::remove((root.system32() + "/ZANnet.dll").c_str());
    server.Serve("/service/isp/auth", Reply::Ok("result=0000\n"));
    EXPECT_EQ(CallService(session, "/service/isp/auth", {}).outcome, ServiceOutcome::Unreachable);
    EXPECT_TRUE(server.Requests().empty());
}
