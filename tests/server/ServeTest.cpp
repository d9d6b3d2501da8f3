// `zanpay-server run` as a process on 127.0.0.1: the merchant information
// page, the plug-in folder and nothing else of the folder, the size limit,
// the log, TLS and the signals that stop it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "ServedFolder.h"
#include "ServerProcess.h"
#include "host/Escape.h"
#include "server/ledger/Ledger.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from a folder ServedFolder has initialised; SetUp stops the test if that init
// failed.
class Serve : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(folder.initResult.status, 0) << folder.initResult.err; }

    zantest::ServedFolder folder;
};

// A form body posted to the information page, and the exact reply body expected.
struct InfoCase {
    const char* name;
    std::string body;
    std::string reply;
};

TEST_F(Serve, TheMerchantInformationPageAnswersTheKnownMerchantsOnly)
{
    zantest::ServerProcess server(folder.dir);
    ASSERT_FALSE(server.Url().empty()) << server.Err();
    EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    // Known merchants get their fields joined by '|'. Unknown ids, init samples absent from this
    // folder's merchants file, a missing mid and a repeated mid all get an empty body, still with
    // status 200.
    const InfoCase cases[] = {
        {"a known merchant", "mid=shop2&reserved=reserved",
         "option=1|paymethod=Card:Vcard:HPP|acceptmethod=VERIFY:NOSELF|name=Card And Phone Shop|payco=|notice=|"
         "url=about:blank"},
        {"another", "mid=shop1&reserved=reserved",
         "option=0|paymethod=Card:Vcard:Account:ZANcard:OCBPoint:HPP:MDX:SEC:NEMO|acceptmethod=VERIFY:NOSELF|"
         "name=Every Method Shop|payco=zanvel|notice=|url=about:blank"},
        {"an unknown merchant", "mid=shop3&reserved=reserved", ""},
        {"a merchant of init's samples, not in this file", "mid=demo001&reserved=reserved", ""},
        {"no merchant id", "reserved=reserved", ""},
        {"a form it cannot read", "mid=shop1&mid=shop2", ""},
    };
    for (const InfoCase& c : cases) {
        const zantest::HttpAnswer answer = zantest::Post(server.Port(), "/zanwallet/ZANwallet.jsp", c.body);
        EXPECT_EQ(answer.status, 200) << c.name;
        EXPECT_EQ(answer.body, c.reply) << c.name;
    }

    // The client's own exchange reads the same reply.
    ASSERT_TRUE(folder.InstallClient());
    // The client's cgi command prints the same reply behind "reply: ", followed by one newline.
    const zantest::ProgramResult cgi =
        zantest::RunProgram("zanpay",
                            {"cgi", "--root", folder.root.path(), server.Url() + "zanwallet/ZANwallet.jsp",
                             "mid=shop2&reserved=reserved"},
                            folder.root.path());
    EXPECT_EQ(cgi.status, 0) << cgi.err;
    EXPECT_EQ(cgi.out, "reply: " + cases[0].reply + "\n");
}

TEST_F(Serve, ThePlugInFolderServesItsFilesAndNothingElseOfTheFolder)
{
    // Links a careless operator might leave: out of the folder, out of DIR.
    fs::create_symlink("../keys/plugin.key", folder.dir / "files/key.dll.gz");
    fs::create_symlink("/etc/passwd", folder.dir / "cert/passwd.cert");
    zantest::ServerProcess server(folder.dir);
    ASSERT_FALSE(server.Url().empty()) << server.Err();

    // Each served path must return the file's exact bytes.
    const std::pair<const char*, const char*> served[] = {
        {"/files/ZANcd.dll.gz", "files/ZANcd.dll.gz"},
        {"/files/ZANcrypto10.dll.gz", "files/ZANcrypto10.dll.gz"},
        {"/files/ZANver41.tbl", "files/ZANver41.tbl"},
        {"/cert/plugin.cert", "cert/plugin.cert"},
        {"/cert/bank39.cert", "cert/bank39.cert"},
        {"/special/PI2.priv.gz", "special/PI2.priv.gz"},
        {"/special/shop1.gz", "special/shop1.gz"},
    };
    for (const auto& [path, file] : served) {
        const zantest::HttpAnswer answer = zantest::Get(server.Port(), path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.body, zantest::ReadFile(folder.dir / file)) << path;
    }

    const std::string key = zantest::ReadFile(folder.dir / "keys/plugin.key");
    // Plain and percent-encoded dot-dot, backslashes, a NUL byte, the links, private paths outside
    // the served folders, a bare folder and a trailing '..'. Each must get 404 with no private key
    // or password-file text in the body.
    const char* escapes[] = {
        "/files/../keys/plugin.key",
        "/files/%2e%2e/keys/plugin.key",
        "/files/%2E%2E%2Fkeys%2Fplugin.key",
        "/files/..%5Ckeys%5Cplugin.key",
        "/cert/%2e%2e/merchants.ini",
        "/special/../../../../etc/passwd",
        "/files/key.dll.gz",
        "/cert/passwd.cert",
        "/keys/plugin.key",
        "/merchants.ini",
        "/ledger.db",
        "/files/",
        "/files/ZANcd.dll.gz%00.txt",
        "/./files/ZANcd.dll.gz/..",
    };
    for (const char* path : escapes) {
        const zantest::HttpAnswer answer = zantest::Get(server.Port(), path);
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(answer.body.find("PRIVATE KEY"), std::string::npos) << path;
        EXPECT_EQ(answer.body.find("root:"), std::string::npos) << path;
    }
    // The key file does exist, so the 404s above are refusals, not missing files.
    EXPECT_FALSE(key.empty());
}

TEST_F(Serve, TheHelpPageIsUtf8Html)
{
    zantest::ServerProcess server(folder.dir);
    // Both the folder path and index.html must be served as UTF-8 HTML that begins with the
    // doctype.
    for (const char* path : {"/help/", "/help/index.html"}) {
        const zantest::HttpAnswer answer = zantest::Get(server.Port(), path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_NE(answer.head.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << answer.head;
        EXPECT_EQ(answer.body.rfind("<!DOCTYPE html>", 0), 0u);
        // Korean in UTF-8: three-byte sequences, no code page 949 bytes.
        EXPECT_NE(answer.body.find("\xEB\x8F\x84\xEC\x9B\x80\xEB\xA7\x90"), std::string::npos);
    }
}

struct SizeCase {
    const char* name;
    size_t bodySize;
    bool chunked;
    int status;
};

TEST_F(Serve, ARequestBodyOverOneMegabyteOrOfNoLengthIsRefusedAndRecordsNothing)
{
    zantest::ServerProcess server(folder.dir);
    // The limit is 1048576 bytes: a body of exactly that size passes, and one byte more gets 413.
    const SizeCase cases[] = {
        {"exactly 1 MB", 1048576, false, 200},
        {"one byte over", 1048577, false, 413},
        {"far over", 8 * 1048576, false, 413},
        // No length announced: refused before a byte of it is read.
        {"chunked", 1000, true, 411},
        {"chunked, over", 1048577 + 4096, true, 411},
    };
    for (const SizeCase& c : cases) {
        // A form of one long value: the account check reads it as bad input.
        const std::string body = "bankcode=" + std::string(c.bodySize - 9, '1');
        std::string request = "POST /service/bank/check HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (c.chunked) {
            request += "Transfer-Encoding: chunked\r\n\r\n";
            // Chunks of at most 65536 bytes, each headed by its size in hex; the 1000-byte case is
            // one chunk headed 3e8, and a zero-size chunk closes the body.
            for (size_t at = 0; at < body.size(); at += 65536) {
                const std::string piece = body.substr(at, 65536);
                char size[16];
                std::snprintf(size, sizeof size, "%zx", piece.size());
                request += std::string(size) + "\r\n" + piece + "\r\n";
            }
            request += "0\r\n\r\n";
        } else {
            request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        }
        const zantest::HttpAnswer answer = zantest::RawHttp(server.Port(), request);
        EXPECT_EQ(answer.status, c.status) << c.name;
        // Only the in-limit request reaches the check, whose reply body must be exactly
        // result=3003 followed by a newline.
        if (c.status == 200) {
            EXPECT_EQ(answer.body, "result=3003\n") << c.name;
        }
    }
    // An over-limit approve is refused as well, and the ledger must stay empty after all these
    // requests.
    const std::string approveOver = "mid=shop1&price=1&x=" + std::string(1048576, 'a');
    EXPECT_EQ(zantest::Post(server.Port(), "/approve", approveOver).status, 413);
    std::string error;
    auto ledger = zan::server::Ledger::Open(folder.dir, error);
    ASSERT_TRUE(ledger) << error;
    EXPECT_TRUE(ledger->Payments().empty());
}

TEST_F(Serve, LogsOneLineForEveryRequestWhateverItsPathHolds)
{
    zantest::ServerProcess server(folder.dir);
    zantest::Get(server.Port(), "/cert/plugin.cert");
    zantest::Get(server.Port(), "/files/a%0Ab%0D%1B");
    zantest::Post(server.Port(), "/service/hp/status", "tid=0");
    // The log is read after Stop, so it holds every line the run wrote.
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const std::vector<std::string> lines = server.OutLines();
    // One line per request: client address, method, path, status and body bytes. Control
    // characters in the decoded path are written as \xHH, so %0A appears as \x0A and the entry
    // stays on one line.
    const std::vector<std::string> expected = {
        "listening on " + server.Url(),
        "127.0.0.1 GET /cert/plugin.cert 200 " +
            std::to_string(zantest::ReadFile(folder.dir / "cert/plugin.cert").size()),
        "127.0.0.1 GET /files/a\\x0Ab\\x0D\\x1B 404 0",
        "127.0.0.1 POST /service/hp/status 200 12",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Serve, StopsCleanlyOnSigintAndSigterm)
{
    // Each signal gets its own server. After Stop returns 0, a request must get status 0, meaning
    // no answer, and stderr must be empty.
    for (int signal : {SIGINT, SIGTERM}) {
        zantest::ServerProcess server(folder.dir);
        ASSERT_FALSE(server.Url().empty()) << server.Err();
        ASSERT_EQ(zantest::Get(server.Port(), "/cert/plugin.cert").status, 200);
        EXPECT_EQ(server.Stop(signal), 0) << strsignal(signal);
        EXPECT_EQ(zantest::Get(server.Port(), "/cert/plugin.cert").status, 0) << "still answering";
        EXPECT_EQ(server.Err(), "");
    }
}

TEST_F(Serve, AFixedPortAndAFolderItCannotServe)
{
    zantest::ServerProcess first(folder.dir);
    ASSERT_GT(first.Port(), 0);
    // The port is taken: the second server says so and ends.
    const zantest::ProgramResult taken = zantest::RunProgram(
        "zanpay-server", {"run", folder.dir.string(), "--port", std::to_string(first.Port())}, folder.root.path());
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.Port())), std::string::npos);
    EXPECT_EQ(taken.out, "");

    // One bad setting per file: arsdelay=soon and a name holding '|'. Each file is restored after
    // its run, so the next case meets only its own fault.
    const std::pair<std::string, std::string> broken[] = {
        {"services.ini", "[hp]\narsdelay=soon\n"},
        {"merchants.ini", "[shop1]\nname=A|B\n"},
    };
    for (const auto& [file, text] : broken) {
        const std::string good = zantest::ReadFile(folder.dir / file);
        zantest::WriteFile(folder.dir / file, text);
        const zantest::ProgramResult r =
            zantest::RunProgram("zanpay-server", {"run", folder.dir.string()}, folder.root.path());
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << file;
        zantest::WriteFile(folder.dir / file, good);
    }
    // A path with no server folder is refused with 1.
    const zantest::ProgramResult none = zantest::RunProgram(
        "zanpay-server", {"run", (folder.dir / "nothing").string()}, folder.root.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no server folder"), std::string::npos) << none.err;
}

// Unlike InitTest's version, this uses stat, which follows symbolic links.
mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(Serve, OverTlsTheClientTrustsTheServerThroughItsCaAlone)
{
    ASSERT_TRUE(folder.InstallClient());
    std::string ca, serverCert;
    // Two runs: the first makes the TLS files, and the second must reuse them unchanged.
    for (int run = 0; run < 2; ++run) {
        zantest::ServerProcess server(folder.dir, {"--tls"});
        ASSERT_EQ(server.Url(), "https://127.0.0.1:" + std::to_string(server.Port()) + "/") << server.Err();
        const std::string page = server.Url() + "zanwallet/ZANwallet.jsp";
        // The client accepts the server only with the folder's CA in its bundle; with only the
        // plug-in certificate as bundle, no paymethod text appears.
        const zantest::ProgramResult trusted = zantest::RunProgram(
            "zanpay", {"cgi", "--root", folder.root.path(), page, "mid=shop2&reserved=reserved"}, folder.root.path(),
            {{"ZANVEL_CA_BUNDLE", (folder.dir / "tls/ca.pem").string()}});
        EXPECT_EQ(trusted.out.rfind("reply: option=1|paymethod=Card:Vcard:HPP|", 0), 0u) << trusted.out << trusted.err;
        const zantest::ProgramResult untrusted = zantest::RunProgram(
            "zanpay", {"cgi", "--root", folder.root.path(), page, "mid=shop2&reserved=reserved"}, folder.root.path(),
            {{"ZANVEL_CA_BUNDLE", (folder.dir / "cert/plugin.cert").string()}});
        EXPECT_EQ(untrusted.out.find("paymethod"), std::string::npos) << untrusted.out;
        // Plain HTTP is not spoken on that port.
        EXPECT_NE(zantest::Get(server.Port(), "/cert/plugin.cert").status, 200);
        EXPECT_EQ(server.Stop(SIGTERM), 0);
        // Made on first use, used again afterwards: a client keeps trusting it.
        if (run == 0) {
            ca = zantest::ReadFile(folder.dir / "tls/ca.pem");
            serverCert = zantest::ReadFile(folder.dir / "tls/server.pem");
        } else {
            EXPECT_EQ(zantest::ReadFile(folder.dir / "tls/ca.pem"), ca);
            EXPECT_EQ(zantest::ReadFile(folder.dir / "tls/server.pem"), serverCert);
        }
    }
    // The private TLS keys must be 0600, inside a 0700 folder.
    EXPECT_EQ(ModeOf(folder.dir / "tls/ca.key"), 0600u);
    EXPECT_EQ(ModeOf(folder.dir / "tls/server.key"), 0600u);
    EXPECT_EQ(ModeOf(folder.dir / "tls"), 0700u);
}

}  // namespace
