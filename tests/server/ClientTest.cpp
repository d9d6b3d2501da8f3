// The real client against the real server: a buyer's machine with no
// toolkit and no module pays at a merchant of the server's file. The window
// reads the merchant's information, downloads the toolkit and the card
// module behind its progress window, the cipher library fetches the
// method's certificate, and the server approves what the client produced.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "ServedFolder.h"
#include "ServerProcess.h"
#include "ZanpayProcess.h"
#include "host/Escape.h"
#include "server/ledger/Ledger.h"

namespace {

namespace fs = std::filesystem;

// Encodes every byte except ASCII letters, digits, '-', '_' and '.' as %XX in capital hex. Bytes
// are read as unsigned, so 0xEA gives %EA; a space becomes %20 and '+' becomes %2B, so reply text
// keeps its exact bytes in the form.
std::string PercentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Keeps lines starting with "reply: " (rfind at position 0 is a starts-with test), drops those
// seven characters and unescapes the rest.
std::vector<std::string> Replies(const std::vector<std::string>& lines)
{
    std::vector<std::string> replies;
    for (const std::string& line : lines)
        if (line.rfind("reply: ", 0) == 0)
            replies.push_back(zan::host::Unescape(std::string_view(line).substr(7)));
    return replies;
}

// Every line that begins with prefix, in their original order.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

TEST(ClientAgainstServer, ACardPaymentFetchesWhatItLacksAndIsApprovedOnce)
{
    zantest::ServedFolder folder;
    ASSERT_EQ(folder.initResult.status, 0) << folder.initResult.err;
    zantest::ServerProcess server(folder.dir);
    ASSERT_GT(server.Port(), 0) << server.Err();

    // What a buyer has before the first payment: the three libraries and the runtime.
    const std::string root = folder.root.path();
    const fs::path system32 = folder.root.system32();
    // Installs first, then removes the toolkit library and confirms the card module is absent, so
    // the payment has to download both.
    ASSERT_EQ(zantest::RunZanpay(root, {"install", "--root", root}).status, 0);
    fs::remove(system32 / "ZANcrypto10.dll");
    ASSERT_FALSE(fs::exists(system32 / "ZANcd.dll"));
    // The trust list starts empty and then holds only this server's URL.
    zantest::WriteFile(folder.root.trustList(), "");
    ASSERT_EQ(zantest::RunZanpay(root, {"trust", "--root", root, "add", server.Url()}).status, 0);
    zantest::WriteFile(fs::path(root) / "modules.ini", "[ZANcd.dll]\nfill=card\n");

    // Tab-separated commands with a leading code; the test reads the three code-3 requests,
    // paymethod, encrypted and sessionkey, as replies 7, 8 and 9.
    const std::string script = "0\t" + server.Url() + "\n"
                               "2\tmid\tshop2\n"
                               "2\tprice\t1000\n"
                               "2\tgoodname\tmouse\n"
                               "2\tcertsinfo\t00=1:39=1\n"
                               "2\treqsign\tnoconfirm\n"
                               "4\n"
                               "3\tpaymethod\n"
                               "3\tencrypted\n"
                               "3\tsessionkey\n"
                               "1\n";
    zantest::WriteFile(fs::path(root) / "payment.zps", script);
    zantest::WriteFile(fs::path(root) / "payment.auto", "dump 129\ndialog 129 click 1000\n");
    // Qt runs on the offscreen platform so no display is needed, and its runtime folder is
    // owner-only, as Qt expects.
    fs::create_directories(fs::path(root) / "run");
    fs::permissions(fs::path(root) / "run", fs::perms::owner_all);
    const zantest::ZanpayResult paid = zantest::RunZanpay(
        root, {"script", "--root", root, "--auto", root + "/payment.auto", root + "/payment.zps"},
        {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", root + "/run"}});
    ASSERT_EQ(paid.status, 0) << paid.err;
    const std::vector<std::string> replies = Replies(paid.out);
    // Eleven replies are expected; a short count means the script stopped early, so the client's
    // stderr is printed.
    ASSERT_EQ(replies.size(), 11u) << paid.err;
    EXPECT_EQ(replies[6], "SUCCESS") << paid.err;
    EXPECT_EQ(replies[7], "Card");

    // The window read the merchant: its title, and once the downloads were
    // done only the contracted methods (card, ISP, phone) stay enabled.
    const std::vector<std::string> dump = Starting(paid.out, "control: 129 10");
    const std::vector<std::string> methods = {
        "control: 129 1027 vec ", "control: 129 1028 ve- ", "control: 129 1029 v-- ",
        "control: 129 1030 ve- ", "control: 129 1031 v-- ", "control: 129 1032 v-- ",
        "control: 129 1033 v-- ", "control: 129 1034 v-- ", "control: 129 1035 v-- ",
    };
    for (const std::string& line : methods)
        EXPECT_NE(std::find(dump.begin(), dump.end(), line), dump.end()) << line << "\n" << paid.err;
    EXPECT_NE(std::find(dump.begin(), dump.end(), "control: 129 1039 ve- Card And Phone Shop"), dump.end());

    // Installed as served.
    EXPECT_EQ(zantest::ReadFile(system32 / "ZANcrypto10.dll"), zantest::ReadFile(folder.from / "ZANcrypto10.dll"));
    EXPECT_EQ(zantest::ReadFile(system32 / "ZANcd.dll"), zantest::ReadFile(folder.from / "modules/ZANcd.dll"));
    const std::vector<std::string> log = server.OutLines();
    // Each request must appear exactly once: one information post, one download per library and
    // one certificate fetch.
    for (const char* line : {"127.0.0.1 POST /zanwallet/ZANwallet.jsp 200 ", "127.0.0.1 GET /files/ZANcrypto10.dll.gz 200 ",
                             "127.0.0.1 GET /files/ZANcd.dll.gz 200 ", "127.0.0.1 GET /cert/plugin.cert 200 "})
        EXPECT_EQ(Starting(log, line).size(), 1u) << line;

    // The merchant posts the results; the server opens them with its key.
    const std::string form = "mid=shop2&price=1000&paymethod=Card&encrypted=" + PercentEncode(replies[8]) +
                             "&sessionkey=" + PercentEncode(replies[9]);
    const zantest::HttpAnswer approved = zantest::Post(server.Port(), "/approve", form);
    EXPECT_EQ(approved.status, 200) << approved.body;
    EXPECT_NE(approved.body.find("\"approved\":true"), std::string::npos) << approved.body;
    EXPECT_NE(approved.body.find("\"cardno\":\"4111111111111111\""), std::string::npos) << approved.body;
    // Posting the same form again is refused with 409, and a malformed percent escape with 400.
    const zantest::HttpAnswer replayed = zantest::Post(server.Port(), "/approve", form);
    EXPECT_EQ(replayed.status, 409) << replayed.body;
    EXPECT_NE(replayed.body.find("\"approved\":false"), std::string::npos) << replayed.body;
    const zantest::HttpAnswer unreadable = zantest::Post(server.Port(), "/approve", "mid=%zz");
    EXPECT_EQ(unreadable.status, 400) << unreadable.body;

    std::string error;
    // Exactly one payment is recorded, so neither the replay nor the unreadable form reached the
    // ledger.
    auto ledger = zan::server::Ledger::Open(folder.dir, error);
    ASSERT_TRUE(ledger) << error;
    const auto payments = ledger->Payments();
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].mid, "shop2");
    EXPECT_EQ(payments[0].amount, "1000");
    EXPECT_EQ(payments[0].method, "Card");
    // SIGTERM must end the server with exit status 0.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

}  // namespace
