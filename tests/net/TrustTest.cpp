// The trust list at work in GetFile: every kind of file the client fetches,
// from plug-in URLs against trust lists, each either fetched or refused with
// nothing asked of any server and nothing installed.
//
// Still to come with the payment window: a payment opened with an untrusted
// plug-in URL that ends without running any downloaded code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "NetTestSupport.h"
#include "TestServer.h"
#include "net/TrustGate.h"

using zantest::BoxRecorder;
using zantest::Exists;
using zantest::NetLibrary;
using zantest::ReadAll;
using zantest::WriteAll;
using zantest::Reply;
using zantest::TestServer;

namespace {

std::string notTrusted(const std::string& address)
{
    return "신뢰하는 결제 서버로 등록되지 않은 주소여서 파일을 받지 않았습니다.\n\n" + address +
           "\n\n결제 프로그램과 인증서는 신뢰 목록에 등록된 결제 서버에서만 받습니다.";
}

std::string plainHttp(const std::string& address)
{
    return "암호화되지 않은 http 주소여서 파일을 받지 않았습니다.\n\n" + address +
           "\n\n결제 프로그램과 인증서는 https 주소에서만 받습니다(http는 이 컴퓨터 안의 주소만 허용).";
}

// One kind of file the client fetches: where it lies below the plug-in URL,
// where it is installed, and what it takes from the server when trusted.
struct Kind {
    const char* name;
    std::string below;   // below the plug-in URL
    std::string local;   // below the machine root
    bool packed;
    bool withToolkit;    // the toolkit is missing and follows the module
};

enum class Outcome { Fetched, NotListed, PlainHttp };

class TrustTest : public ::testing::Test {
protected:
    TrustTest()
    {
        std::filesystem::create_directories(net.Root().windows() + "/cert");
        for (TestServer* server : {&plain, &tls})
            for (const Kind& kind : kinds) {
                const std::string path = "/plugin/" + kind.below;
                server->Serve(kind.packed ? path + ".gz" : path,
                              Reply::Ok(kind.packed ? zantest::Gzip(contents(kind)) : contents(kind)));
            }
        for (TestServer* server : {&plain, &tls})
            server->Serve("/plugin/files/ZANcrypto10.dll.gz", Reply::Ok(zantest::Gzip("the toolkit")));
    }

    static std::string contents(const Kind& kind) { return std::string("served ") + kind.name; }
    std::string toolkit() const { return net.Root().system32() + "/ZANcrypto10.dll"; }

    // The list file as a person or an installer leaves it.
    void writeList(const std::vector<std::string>& prefixes) const
    {
        std::string text = "[TRUSTED]\n";
        for (size_t i = 0; i < prefixes.size(); ++i)
            text += std::to_string(i + 1) + "=" + prefixes[i] + "\n";
        WriteAll(net.Root().trustList(), text);
    }

    size_t requests() const { return plain.Requests().size() + tls.Requests().size(); }

    const std::vector<Kind> kinds = {
        {"module", "files/ZANcd.dll", "windows/system32/ZANcd.dll", true, false},
        {"module and toolkit", "files/ZANbank41.dll", "windows/system32/ZANbank41.dll", true, true},
        {"sibling library", "files/ZANcrypt32.dll", "windows/system32/ZANcrypt32.dll", true, false},
        {"certificate", "cert/plugin.cert", "windows/cert/plugin.cert", false, false},
        {"special-mode key", "special/PI2.priv", "windows/PI2.priv", true, false},
    };

    NetLibrary net;
    zantest::ScopedEnv tmpdir{"TMPDIR", net.Root().path()};
    BoxRecorder boxes;
    TestServer plain;
    TestServer tls{TestServer::Tls};
    zantest::ScopedEnv ca{"ZANVEL_CA_BUNDLE", tls.CaFile()};
};

TEST_F(TrustTest, PluginUrlsAgainstTrustListsForEveryKindOfFetch)
{
    const std::string p = plain.Url("");  // http://127.0.0.1:<port>
    const std::string t = tls.Url("");    // https://127.0.0.1:<port>
    const uint16_t otherPort = plain.Port() == 65535 ? 65534 : plain.Port() + 1;
    struct Case {
        const char* what;
        std::string pluginUrl;
        std::vector<std::string> list;
        Outcome outcome;
        bool viaProxy = false;  // addresses off this machine reach `plain` as a proxy
    };
    const Case cases[] = {
        {"exact prefix (http loopback)", p + "/plugin/", {p + "/plugin/"}, Outcome::Fetched},
        {"prefix written without its slash", p + "/plugin/", {p + "/plugin"}, Outcome::Fetched},
        {"shorter prefix: the whole server", p + "/plugin/", {"HTTP://127.0.0.1:" + std::to_string(plain.Port())},
         Outcome::Fetched},
        {"longer path in the list than the URL has", p + "/plugin/", {p + "/plugin/files/old/", p + "/plugin/cert/x/"},
         Outcome::NotListed},
        {"prefix that is only part of a segment", p + "/plugin/", {p + "/plug"}, Outcome::NotListed},
        {"other port", p + "/plugin/", {"http://127.0.0.1:" + std::to_string(otherPort) + "/plugin/"},
         Outcome::NotListed},
        {"other host for the same machine", p + "/plugin/",
         {"http://localhost:" + std::to_string(plain.Port()) + "/plugin/"}, Outcome::NotListed},
        {"other scheme", p + "/plugin/", {"https://127.0.0.1:" + std::to_string(plain.Port()) + "/plugin/"},
         Outcome::NotListed},
        {"empty list", p + "/plugin/", {}, Outcome::NotListed},
        {"dot segments climbing out of the prefix", p + "/plugin/../plugin/", {p + "/plugin/plugin/"},
         Outcome::NotListed},
        {"https prefix", t + "/plugin/", {t + "/plugin/"}, Outcome::Fetched},
        {"https, other host listed", t + "/plugin/", {"https://pay.example/plugin/"}, Outcome::NotListed},
        {"http elsewhere, listed by hand", "http://pay.example/plugin/", {"http://pay.example/plugin/"},
         Outcome::PlainHttp, true},
        {"https elsewhere, not listed", "https://pay.example/plugin/", {p + "/plugin/"}, Outcome::NotListed, true},
    };
    for (const Case& c : cases) {
        std::optional<zantest::ScopedEnv> httpProxy, httpsProxy, noProxy;
        if (c.viaProxy) {
            httpProxy.emplace("http_proxy", p);
            httpsProxy.emplace("https_proxy", p);
            noProxy.emplace("no_proxy", "");
        }
        writeList(c.list);
        for (const Kind& kind : kinds) {
            const std::string label = std::string(c.what) + ", " + kind.name;
            const std::string local = net.Root().path() + "/" + kind.local;
            WriteAll(local, "installed before");
            std::filesystem::remove(toolkit());
            if (!kind.withToolkit)
                WriteAll(toolkit(), "toolkit installed before");
            plain.ClearRequests();
            tls.ClearRequests();
            boxes.forgetBoxes();

            const std::string url = c.pluginUrl + kind.below;
            const int result = net.GetFile(url, local);

            if (c.outcome == Outcome::Fetched) {
                EXPECT_EQ(result, 1) << label;
                EXPECT_EQ(ReadAll(local), contents(kind)) << label;
                EXPECT_EQ(requests(), kind.withToolkit ? 2u : 1u) << label;
                EXPECT_TRUE(boxes.boxes().empty()) << label << ": " << boxes.boxes()[0].text;
                if (kind.withToolkit) {
                    EXPECT_EQ(ReadAll(toolkit()), "the toolkit") << label;
                }
                continue;
            }
            EXPECT_EQ(result, 0) << label;
            EXPECT_EQ(requests(), 0u) << label << ": nothing may be asked of any server";
            EXPECT_EQ(ReadAll(local), "installed before") << label;
            EXPECT_EQ(Exists(toolkit()), !kind.withToolkit) << label;
            const std::string asked = kind.packed ? url + ".gz" : url;
            ASSERT_EQ(boxes.boxes().size(), 1u) << label;
            EXPECT_EQ(boxes.boxes()[0].text, c.outcome == Outcome::PlainHttp ? plainHttp(asked) : notTrusted(asked))
                << label;
        }
    }
}

// The proxy the table above counts requests with does see what is sent its way.
TEST_F(TrustTest, ProxyOfTheTableSeesRequestsOffThisMachine)
{
    zantest::ScopedEnv httpProxy("http_proxy", plain.Url(""));
    zantest::ScopedEnv noProxy("no_proxy", "");
    net.ConnectCgi("http://pay.example/cgi-bin/info.cgi", "mid=1");
    ASSERT_EQ(plain.Requests().size(), 1u);
    EXPECT_EQ(plain.Requests()[0].target, "http://pay.example/cgi-bin/info.cgi");
}

TEST_F(TrustTest, FreshRootTrustsNothingAndCreatesNothing)
{
    std::filesystem::remove(net.Root().trustList());
    const std::string staging = net.Root().path() + "/ZANvel-" + std::to_string(::geteuid());
    EXPECT_EQ(net.GetFile(plain.Url("/plugin/files/ZANcd.dll"), net.Root().system32() + "/ZANcd.dll"), 0);
    EXPECT_EQ(requests(), 0u);
    EXPECT_FALSE(Exists(net.Root().system32() + "/ZANcd.dll"));
    EXPECT_FALSE(std::filesystem::exists(staging)) << "refused before anything is made";
    EXPECT_FALSE(Exists(net.Root().trustList()));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, notTrusted(plain.Url("/plugin/files/ZANcd.dll.gz")));
}

// A prefix naming the module's own file trusts that file only: the toolkit
// beside it is refused on its own, and the call fails as a failed toolkit
// fetch does, with the module installed.
TEST_F(TrustTest, ToolkitIsCheckedOnItsOwn)
{
    writeList({plain.Url("/plugin/files/ZANbank41.dll.gz")});
    const std::string module = net.Root().system32() + "/ZANbank41.dll";
    EXPECT_EQ(net.GetFile(plain.Url("/plugin/files/ZANbank41.dll"), module), 0);
    ASSERT_EQ(plain.Requests().size(), 1u);
    EXPECT_EQ(plain.Requests()[0].path, "/plugin/files/ZANbank41.dll.gz");
    EXPECT_EQ(ReadAll(module), "served module and toolkit");
    EXPECT_FALSE(Exists(toolkit()));
    EXPECT_FALSE(Exists(toolkit() + ".gz"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, notTrusted(plain.Url("/plugin/files/ZANcrypto10.dll.gz")));
}

// A page chooses the address; it must not be able to write the message's
// lines with it.
TEST_F(TrustTest, AddressInTheMessageCannotForgeItsText)
{
    const std::string url = "https://evil.example/\n\n\xC1\xA4\xBB\xF3 \xC0\xD4\xB4\xCF\xB4\xD9/files/ZANcd.dll";
    std::vector<char> buffer(url.begin(), url.end());
    buffer.insert(buffer.end(), 4, '\0');
    EXPECT_EQ(net.GetFile(buffer.data(), net.Root().system32() + "/ZANcd.dll"), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              notTrusted("https://evil.example/%0A%0A%C1%A4%BB%F3%20%C0%D4%B4%CF%B4%D9/files/ZANcd.dll.gz"));

    EXPECT_EQ(zan::net::AddressForMessage(std::string(300, 'a').c_str()).str(), std::string(256, 'a') + "...");
    EXPECT_EQ(zan::net::AddressForMessage("http://h/%41\x7f").str(), "http://h/%41%7F");
}

}  // namespace
