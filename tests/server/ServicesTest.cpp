// The module services over real HTTP: a table of cases per service, the
// refusals included, and the state each leaves in the ledger.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "ServedFolder.h"
#include "ServerProcess.h"
#include "server/ledger/Ledger.h"

namespace {

// One POST and the reply it must get. `reply` is a std::regex that must match the whole body, so
// an extra line fails the case.
struct ServiceCase {
    const char* name;
    const char* path;
    std::string body;
    const char* reply;  // a pattern of the whole reply
};

// Turns a reply's key=value lines into a map, where a later line with the same key wins. A line
// without '=' gives the whole line as both key and value.
std::map<std::string, std::string> Lines(const std::string& body)
{
    std::map<std::string, std::string> values;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);)
        values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return values;
}

// Each test gets a fresh folder made by init with the services settings below, and a server
// running on it.
class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp returns before the server starts, and gtest then skips the test
        // body.
        ASSERT_EQ(folder.initResult.status, 0) << folder.initResult.err;
        server = std::make_unique<zantest::ServerProcess>(folder.dir);
        ASSERT_GT(server->Port(), 0) << server->Err();
    }
    // Opens the ledger from disk on each call, so it reads what the server has stored by then. On
    // failure it returns null and records a failed expectation.
    std::unique_ptr<zan::server::Ledger> ledger()
    {
        std::string error;
        auto opened = zan::server::Ledger::Open(folder.dir, error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }
    // Services answer 200 even when they refuse, with the refusal code in the body, so only the
    // body is returned.
    std::string post(const std::string& path, const std::string& body)
    {
        const zantest::HttpAnswer answer = zantest::Post(server->Port(), path, body);
        EXPECT_EQ(answer.status, 200) << path << " " << body;
        return answer.body;
    }

    // The passwords and the hp code differ from the defaults, so the cases show the file is read.
    // The ARS delay is an hour.
    zantest::ServedFolder folder{"[isp]\npassword=4321\n[bank]\npassword=9999\n[hp]\ncode=777777\narsdelay=3600\n"};
    std::unique_ptr<zantest::ServerProcess> server;
};

// As the table shows: isp gives 2001 for a wrong password and 2002 for any other bad field. Bank
// gives 3001 for a wrong password, 3002 for an account that is not 10 to 14 plain digits, and 3003
// for a missing or malformed field or body. Hp gives 4001 for a phone not of 10 or 11 digits
// starting 01, 4002 for other bad fields (carriers only in capitals), and 4003 for an unknown tid.
TEST_F(Services, AnswerEveryCaseAsTheModulesExpect)
{
    const char* isp = "/service/isp/auth";
    const char* bank = "/service/bank/check";
    const char* hp = "/service/hp/request";
    // "\xB1\xB9" is the first syllable of an issuer name in code page 949.
    const ServiceCase cases[] = {
        {"isp: authenticated", isp, "mid=shop1&price=1000&cardcode=06&password=4321",
         "result=0000\nvcardname=\xB1\xB9\xB9\xCE\xC4\xAB\xB5\xE5\nsessionkey=[0-9a-f]{32}\n"},
        {"isp: an issuer of no name", isp, "mid=shop1&price=1000&cardcode=77&password=4321",
         "result=0000\nvcardname=[^\n]+\nsessionkey=[0-9a-f]{32}\n"},
        {"isp: the default password is not the one set", isp, "mid=shop1&price=1000&cardcode=06&password=1234",
         "result=2001\n"},
        {"isp: unknown merchant", isp, "mid=shop9&price=1000&cardcode=06&password=4321", "result=2002\n"},
        {"isp: price zero", isp, "mid=shop1&price=000&cardcode=06&password=4321", "result=2002\n"},
        {"isp: price not digits", isp, "mid=shop1&price=10%2C000&cardcode=06&password=4321", "result=2002\n"},
        {"isp: card code of three digits", isp, "mid=shop1&price=1000&cardcode=061&password=4321", "result=2002\n"},
        {"isp: no password", isp, "mid=shop1&price=1000&cardcode=06", "result=2002\n"},
        {"isp: a field twice", isp, "mid=shop1&mid=shop2&price=1000&cardcode=06&password=4321", "result=2002\n"},
        {"bank: checked", bank, "bankcode=20&account=12345678901&password=9999",
         "result=0000\nholder=\xC8\xAB\xB1\xE6\xB5\xBF\n"},
        {"bank: 10 digits", bank, "bankcode=39&account=1234567890&password=9999", "result=0000\nholder=[^\n]+\n"},
        {"bank: 14 digits", bank, "bankcode=39&account=12345678901234&password=9999",
         "result=0000\nholder=[^\n]+\n"},
        {"bank: wrong password", bank, "bankcode=20&account=12345678901&password=1234", "result=3001\n"},
        {"bank: 9 digits", bank, "bankcode=20&account=123456789&password=9999", "result=3002\n"},
        {"bank: 15 digits", bank, "bankcode=20&account=123456789012345&password=9999", "result=3002\n"},
        {"bank: dashes", bank, "bankcode=20&account=123-456-78901&password=9999", "result=3002\n"},
        {"bank: no account", bank, "bankcode=20&password=9999", "result=3003\n"},
        {"bank: bank code of one digit", bank, "bankcode=2&account=12345678901&password=9999", "result=3003\n"},
        {"bank: not a form", bank, "bankcode=%zz", "result=3003\n"},
        {"hp: requested", hp, "mid=shop1&price=1000&phone=01012345678&carrier=SKT", "result=0000\ntid=[0-9a-f]{16}\n"},
        {"hp: 10 digits, KTF", hp, "mid=shop1&price=1000&phone=0111234567&carrier=KTF",
         "result=0000\ntid=[0-9a-f]{16}\n"},
        {"hp: not starting 01", hp, "mid=shop1&price=1000&phone=02012345678&carrier=SKT", "result=4001\n"},
        {"hp: 12 digits", hp, "mid=shop1&price=1000&phone=010123456789&carrier=LGT", "result=4001\n"},
        {"hp: unknown carrier", hp, "mid=shop1&price=1000&phone=01012345678&carrier=skt", "result=4002\n"},
        {"hp: unknown merchant", hp, "mid=&price=1000&phone=01012345678&carrier=SKT", "result=4002\n"},
        {"hp: no phone", hp, "mid=shop1&price=1000&carrier=SKT", "result=4002\n"},
        {"status: unknown tid", "/service/hp/status", "tid=0123456789abcdef", "result=4003\n"},
        {"status: no tid", "/service/hp/status", "", "result=4003\n"},
        {"confirm: unknown tid", "/service/hp/confirm", "tid=0123456789abcdef&code=777777", "result=4003\n"},
    };
    for (const ServiceCase& c : cases) {
        const std::string reply = post(c.path, c.body);
        EXPECT_TRUE(std::regex_match(reply, std::regex(c.reply))) << c.name << ": " << reply;
    }
    // A path that no service handles gets a 404, unlike a refusal.
    const zantest::HttpAnswer none = zantest::Post(server->Port(), "/service/card/check", "a=1");
    EXPECT_EQ(none.status, 404);
}

// Two identical requests get different keys. The first key is stored unused with the mid, price
// and card code it was issued for, and a key never issued is not found.
TEST_F(Services, AnIspKeyIsStoredWithItsPaymentForOneUse)
{
    const auto first = Lines(post("/service/isp/auth", "mid=shop2&price=2500&cardcode=11&password=4321"));
    const auto second = Lines(post("/service/isp/auth", "mid=shop2&price=2500&cardcode=11&password=4321"));
    ASSERT_EQ(first.at("result"), "0000");
    EXPECT_NE(first.at("sessionkey"), second.at("sessionkey"));
    auto stored = ledger()->FindIspSession(first.at("sessionkey"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mid, "shop2");
    EXPECT_EQ(stored->price, "2500");
    EXPECT_EQ(stored->cardcode, "11");
    EXPECT_FALSE(stored->used);
    EXPECT_FALSE(ledger()->FindIspSession("0123456789abcdef0123456789abcdef"));
}

TEST_F(Services, APhoneTransactionIsWaitedForUntilItsCallThenConfirmedOnce)
{
    // A second server on the same folder with a short ARS delay.
    ASSERT_EQ(server->Stop(SIGTERM), 0);
    // A 0.3-second delay, for the server started next.
    zantest::WriteFile(folder.dir / "services.ini", "[hp]\ncode=777777\narsdelay=0.3\n");
    server = std::make_unique<zantest::ServerProcess>(folder.dir);
    ASSERT_GT(server->Port(), 0) << server->Err();

    const auto requested = Lines(post("/service/hp/request", "mid=shop1&price=3000&phone=01099998888&carrier=LGT"));
    ASSERT_EQ(requested.at("result"), "0000");
    const std::string tid = requested.at("tid");
    EXPECT_EQ(post("/service/hp/status", "tid=" + tid), "result=0000\nstate=wait\n");
    // Before the call the buyer cannot know the number, even the right one.
    EXPECT_EQ(post("/service/hp/confirm", "tid=" + tid + "&code=777777"), "result=4004\n");
    // The refused confirmation leaves the transaction unconfirmed.
    EXPECT_FALSE(ledger()->FindPhoneTransaction(tid)->confirmed);

    std::string state;
    // Polls every 25 ms for up to 200 tries, about five seconds, well past the 0.3-second delay.
    for (int i = 0; i < 200 && state != "result=0000\nstate=called\n"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        state = post("/service/hp/status", "tid=" + tid);
    }
    EXPECT_EQ(state, "result=0000\nstate=called\n");

    // After the call, a wrong code and a missing code both give 4004 and leave the transaction
    // unconfirmed.
    EXPECT_EQ(post("/service/hp/confirm", "tid=" + tid + "&code=123456"), "result=4004\n");
    EXPECT_EQ(post("/service/hp/confirm", "tid=" + tid), "result=4004\n");
    EXPECT_FALSE(ledger()->FindPhoneTransaction(tid)->confirmed);
    // The right code confirms, and the stored record keeps the code, phone, carrier, mid and
    // price.
    EXPECT_EQ(post("/service/hp/confirm", "tid=" + tid + "&code=777777"), "result=0000\n");
    auto stored = ledger()->FindPhoneTransaction(tid);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->confirmed);
    EXPECT_EQ(stored->code, "777777");
    EXPECT_EQ(stored->phone, "01099998888");
    EXPECT_EQ(stored->carrier, "LGT");
    EXPECT_EQ(stored->mid, "shop1");
    EXPECT_EQ(stored->price, "3000");
    // Confirmed once: a second confirmation has no transaction to confirm.
    EXPECT_EQ(post("/service/hp/confirm", "tid=" + tid + "&code=777777"), "result=4003\n");
    // After confirmation, status still reports called, even though confirm now answers 4003.
    EXPECT_EQ(post("/service/hp/status", "tid=" + tid), "result=0000\nstate=called\n");
}

}  // namespace
