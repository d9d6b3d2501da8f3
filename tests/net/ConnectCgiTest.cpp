// The form exchange as the payment window uses it: ConnectCgi of the built
// library against a server the test runs on 127.0.0.1.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "TestServer.h"

using zantest::BoxRecorder;
using zantest::NetLibrary;
using zantest::Reply;
using zantest::TestServer;

namespace {

// The block the library must send, in this order, followed by the body's length and CR LF, as
// built at 778.
constexpr char kHeaderBlock[] =
    "User-Agent: ZANvelPlugin128\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: ";

class ConnectCgiTest : public ::testing::Test {
protected:
    NetLibrary net;
    BoxRecorder boxes;
    TestServer server;
};

TEST_F(ConnectCgiTest, PostsTheFixedHeaderBlockAndTheBodyByteForByte)
{
    server.Serve("/plugin/info.jsp", Reply::Ok("payment=1|card=Y"));
    // Form-encoded already, with CP949 bytes the caller put there itself.
    const std::string body = "mid=shop01&goods=\xC3\xA5+%26&price=1000";
    // A sentinel value shows the out parameter is set to "" even when the exchange succeeds.
    std::string returned = "unset";
    EXPECT_EQ(net.ConnectCgi(server.Url("/plugin/info.jsp?v=41"), body, 3000, &returned), "payment=1|card=Y");
    EXPECT_EQ(returned, "");
    EXPECT_TRUE(boxes.boxes().empty());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& raw = requests[0].raw;
    // The raw request must begin with a POST of the path with its query kept.
    EXPECT_EQ(raw.rfind("POST /plugin/info.jsp?v=41 HTTP/1.1\r\n", 0), 0u) << raw;
    const std::string block = std::string(kHeaderBlock) + std::to_string(body.size()) + "\r\n";
    EXPECT_NE(raw.find(block), std::string::npos) << raw;
    EXPECT_EQ(requests[0].body, body);
    // The body ends the raw request, with nothing sent after it.
    EXPECT_EQ(raw.substr(raw.size() - body.size()), body);
    // Nothing of libcurl's own joins the request.
    EXPECT_FALSE(requests[0].Header("Accept"));
    EXPECT_FALSE(requests[0].Header("Expect"));
    // Exactly four headers: the three of the block plus Host.
    EXPECT_EQ(requests[0].headers.size(), 4u) << raw;  // the block and Host
}

TEST_F(ConnectCgiTest, EmptyBodyIsSentWithLengthZero)
{
    server.Serve("/cgi", Reply::Ok("ok"));
    EXPECT_EQ(net.ConnectCgi(server.Url("/cgi"), ""), "ok");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].raw.find(std::string(kHeaderBlock) + "0\r\n"), std::string::npos);
    // With length 0 the raw request ends at the blank line after the headers.
    EXPECT_EQ(requests[0].raw.substr(requests[0].raw.size() - 4), "\r\n\r\n");
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(ConnectCgiTest, LargeBodyGoesWithoutWaitingForContinue)
{
    server.Serve("/cgi", Reply::Ok("ok"));
    const std::string body(5000, 'a');
    EXPECT_EQ(net.ConnectCgi(server.Url("/cgi"), body), "ok");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A 5000-byte body arrives whole in the one request.
    EXPECT_EQ(requests[0].body, body);
}

// The reply is gathered in 100-byte pieces: a NUL ends its piece there and the rest of that piece
// is lost, and blanks at both ends are trimmed. For example "abc", NUL, 96 "x" fill the first
// piece and give "abc"; "tail" comes next, so the reply is "abctail".
TEST_F(ConnectCgiTest, ReplyIsTrimmedAndNulLosesTheRestOfItsHundredBytePiece)
{
    struct Case {
        const char* name;
        std::string body;
        std::string reply;
    };
    const std::string a100(100, 'a'), b100(100, 'b');
    const Case cases[] = {
        {"blanks and CR LF", "  \t result=ok \r\n", "result=ok"},
        {"NUL in the first piece", "abc" + std::string(1, '\0') + std::string(96, 'x') + "tail", "abctail"},
        {"NUL in the second piece", a100 + "bb" + std::string(1, '\0') + std::string(97, 'x') + "end",
         a100 + "bbend"},
        {"NUL at a piece's first byte", std::string(1, '\0') + std::string(99, 'x') + b100, b100},
        {"only white space", " \r\n\t ", ""},
    };
    for (const Case& c : cases) {
        server.Serve("/cgi", Reply::Ok(c.body));
        EXPECT_EQ(net.ConnectCgi(server.Url("/cgi"), "x=1"), c.reply) << c.name;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ConnectCgiTest, StatusOtherThan200ShowsTheStatusBoxAndEmptiesTheReply)
{
    // 302 has a target that would answer "followed", and 201 is refused though it is a success
    // code.
    for (int status : {404, 500, 302, 201}) {
        boxes.forgetBoxes();
        server.ClearRequests();
        Reply reply = status == 302 ? Reply::Redirect(302, server.Url("/elsewhere")) : Reply::Status(status, "body text");
        server.Serve("/cgi", reply);
        server.Serve("/elsewhere", Reply::Ok("followed"));
        std::string returned = "unset";
        EXPECT_EQ(net.ConnectCgi(server.Url("/cgi"), "a=b", 3000, &returned), "") << status;
        EXPECT_EQ(returned, "");
        ASSERT_EQ(boxes.boxes().size(), 1u) << status;
        // The text holds the status number alone, with nothing after its closing bracket, and the
        // box has only an OK button.
        EXPECT_EQ(boxes.boxes()[0].text, "Error : (" + std::to_string(status) + ") ");
        EXPECT_EQ(boxes.boxes()[0].caption, "Status 에러");
        EXPECT_EQ(boxes.boxes()[0].style & fx::MB_TYPEMASK, fx::MB_OK);
        EXPECT_EQ(server.Requests().size(), 1u) << "redirects are never followed";
    }
}

TEST_F(ConnectCgiTest, TransferErrorsShowTheNetworkBox)
{
    struct Case {
        const char* name;
        Reply reply;
        std::string reply_text;  // what arrived whole before the break
    };
    const std::string head(200, 'h');
    // Of the bytes that arrive before the break, the reply keeps only the 200 "h" bytes, none of
    // the "t" bytes of the piece the break cut short.
    Reply cut = Reply::Ok(head + std::string(150, 't'));
    cut.cutAfter = 250;
    Reply reset = Reply::Ok(head + std::string(150, 't'));
    reset.cutAfter = 250;
    reset.resetAtCut = true;
    const Case cases[] = {
        {"body shorter than announced", cut, head},
        {"connection reset mid-body", reset, head},
    };
    for (const Case& c : cases) {
        boxes.forgetBoxes();
        server.Serve("/cgi", c.reply);
        EXPECT_EQ(net.ConnectCgi(server.Url("/cgi"), "a=b"), c.reply_text) << c.name;
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes()[0].caption, "통신 에러");
        EXPECT_EQ(boxes.boxes()[0].text.rfind("Error : (", 0), 0u) << boxes.boxes()[0].text;
    }
}

TEST_F(ConnectCgiTest, RefusedConnectionShowsLibcurlsNumberAndText)
{
    // A port that was listening a moment ago and is closed now.
    std::string url;
    {
        // The server is destroyed at the end of this block, so its port refuses the connection.
        TestServer gone;
        url = gone.Url("/cgi");
    }
    EXPECT_EQ(net.ConnectCgi(url, "a=b"), "");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "통신 에러");
    // 7 is libcurl's "could not connect", and its text must follow the number.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Error : (7) ", 0), 0u) << boxes.boxes()[0].text;  // could not connect
    EXPECT_GT(boxes.boxes()[0].text.size(), std::string("Error : (7) ").size());
}

TEST_F(ConnectCgiTest, OnlyHttpAndHttpsAreSpoken)
{
    // Each refused scheme shows the network box and gives an empty reply.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/x"}) {
        boxes.forgetBoxes();
        EXPECT_EQ(net.ConnectCgi(url, "a=b"), "") << url;
        ASSERT_EQ(boxes.boxes().size(), 1u) << url;
        EXPECT_EQ(boxes.boxes()[0].caption, "통신 에러");
    }
}

TEST_F(ConnectCgiTest, SlowReplyIsGatheredWhole)
{
    Reply slow = Reply::Ok(std::string(1000, 's'));
    // 1000 bytes sent 90 at a time with 5 ms pauses; every piece must be gathered.
    slow.paceBytes = 90;
    slow.paceDelayMs = 5;
    server.Serve("/cgi", slow);
    EXPECT_EQ(net.ConnectCgi(server.Url("/cgi"), "a=b"), std::string(1000, 's'));
}

TEST_F(ConnectCgiTest, LoadedAndReleasedManyTimes)
{
    server.Serve("/cgi", Reply::Ok("again"));
    // Each fresh library is loaded, used and released in turn, 20 times, and each must answer.
    for (int i = 0; i < 20; ++i) {
        NetLibrary fresh;
        EXPECT_EQ(fresh.ConnectCgi(server.Url("/cgi"), "n=" + std::to_string(i)), "again");
    }
}

class ConnectCgiTlsTest : public ::testing::Test {
protected:
    NetLibrary net;
    BoxRecorder boxes;
    TestServer tls{TestServer::Tls};
};

TEST_F(ConnectCgiTlsTest, HttpsGoesOverTlsToTheUrlsPort)
{
    // The CA bundle is pointed at the test server's own CA, so its certificate is trusted in this
    // test.
    zantest::ScopedEnv ca("ZANVEL_CA_BUNDLE", tls.CaFile());
    tls.Serve("/cgi", Reply::Ok("secret=ok"));
    EXPECT_EQ(net.ConnectCgi(tls.Url("/cgi"), "card=1234"), "secret=ok");
    ASSERT_EQ(tls.Requests().size(), 1u);
    EXPECT_EQ(tls.Requests()[0].body, "card=1234");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ConnectCgiTlsTest, UntrustedCertificateIsRefused)
{
    // A bundle path that does not exist: the certificate is refused and no request reaches the
    // server.
    zantest::ScopedEnv ca("ZANVEL_CA_BUNDLE", "/nonexistent/ca.pem");
    tls.Serve("/cgi", Reply::Ok("secret=ok"));
    EXPECT_EQ(net.ConnectCgi(tls.Url("/cgi"), "card=1234"), "");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "통신 에러");
    EXPECT_TRUE(tls.Requests().empty());
}

TEST_F(ConnectCgiTlsTest, HttpsNeverSendsThePaymentDataInClear)
{
    TestServer plain;
    plain.Serve("/cgi", Reply::Ok("clear"));
    // An https URL to a plain HTTP server: the exchange fails, and no request the server got may
    // contain the body.
    std::string url = "https://127.0.0.1:" + std::to_string(plain.Port()) + "/cgi";
    EXPECT_EQ(net.ConnectCgi(url, "card=1234"), "");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "통신 에러");
    for (const auto& request : plain.Requests())
        EXPECT_EQ(request.raw.find("card=1234"), std::string::npos);
}

}  // namespace
