// Every method's message, made by the real cipher library, approved: the
// answer carries the decrypted data, and the ledger holds the payment and
// has used up the service state it rests on.

#include <functional>
#include <regex>

#include "ApproveFixture.h"
#include "fx/Codepage.h"

namespace zantest {
namespace {

constexpr const char* kIspKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kTid = "00112233aabbccdd";

struct MethodCase {
    const char* name;
    const char* method;
    const char* mid;
    const char* price;
    const char* moduleData;
    std::function<void(PaySession&)> fill;   // what the module leaves beside its data
    std::string expectedData;                 // a regular expression over the decrypted data
    std::map<std::string, std::string> expectedFields;   // some of them, UTF-8
    const char* expectedMethod;
};

class ApproveMethodsTest : public ApproveTest {};

TEST_F(ApproveMethodsTest, EveryMethodIsDecryptedRecordedAndAnswered)
{
    const MethodCase cases[] = {
        {"card", "Card", "demo001", "39000", "cardno=4567123412341234&expyear=27&quota=03&holder=\xc4\xab\xb5\xe5",
         [](PaySession& s) { s.cardCode = "01"; s.cardQuota = "03"; },
         "cardno=4567123412341234&expyear=27&quota=03&holder=\xc4\xab\xb5\xe5",
         {{"cardno", "4567123412341234"}, {"holder", "\xec\xb9\xb4\xeb\x93\x9c"}}, "Card"},
        {"card with points", "Card", "demo001", "39000", "cardno=4567123412341234",
         [](PaySession& s) { s.ocbPointAmount = "5000"; s.ocbCardNumber = "9430123412341234"; s.ocbPassword = "11"; },
         "cardno=4567123412341234&payoption=OCBpay&price1=39000&price2=5000&ocbnumber=9430123412341234&ocbpasswd=11",
         {{"price2", "5000"}}, "Card"},
        {"points alone", "OCBPoint", "demo001", "3000", "",
         [](PaySession& s) { s.ocbCardNumber = "9430123412341234"; s.ocbPassword = "11"; },
         "payoption=&price1=0&price2=3000&ocbnumber=9430123412341234&ocbpasswd=11", {{"price1", "0"}}, "OCBPoint"},
        {"account transfer", "Account", "demo001", "12000", "account=1102233445&holder=kim",
         [](PaySession& s) { s.resultBankCode = "20"; },
         "rbankcode=43&account=1102233445&holder=kim", {{"rbankcode", "43"}}, "Account"},
        {"direct account transfer", "Account", "demo001", "12000", "unused",
         [](PaySession& s) {
             s.resultBankCode = "39";
             s.accountNumber = "39012345678";
             s.accountPassword = "1234";
             s.pcId = "pc";
             s.pcPassword = "pcpw";
             s.transferPassword = "tp";
             s.paySign = "signed";
         },
         "rbankcode=39&rbankaccount=39012345678&rbankpasswd=1234&rpcid=pc&rpcpasswd=pcpw&rtranspasswd=tp"
         "&paysign=signed&memid=NOTUSEMEMID&userip=[0-9.]+&ts=.{40}",
         {{"rbankaccount", "39012345678"}}, "Account"},
        {"Netimoney", "ZANcard", "demo001", "5000", "netid=buyer&netpw=x",
         [](PaySession& s) { s.cyberMoneyKind = "00"; }, "netid=buyer&netpw=x", {{"netid", "buyer"}}, "ZANcard"},
        {"securities account", "ZANcard", "demo001", "7000", "unused",
         [](PaySession& s) {
             s.cyberMoneyKind = "40";
             s.prepaidCardNumber = "5555";
             s.prepaidCardPassword = "pw";
         },
         "price=7000&cardcode=40&cardnumber=555510&passwd=pw", {{"cardnumber", "555510"}}, "ZANcard"},
        {"Mondex", "MDX", "demo001", "2500", "purse=1", nullptr, "Mondex Payment", {}, "MDX"},
        {"mobile phone", "HPP", "demo001", "9900", "tid=00112233aabbccdd&phone=01012345678&carrier=SKT", nullptr,
         "tid=00112233aabbccdd&phone=01012345678&carrier=SKT", {{"tid", kTid}}, "HPP"},
        {"Nemo", "Nemo", "demo002", "4400", "nemoid=buyer&pin=2468", nullptr, "nemoid=buyer&pin=2468",
         {{"pin", "2468"}}, "Nemo"},
        {"ISP virtual card", "VCard", "demo001", "15000", "vcardname=\xc4\xab\xb5\xe5",
         [](PaySession& s) {
             s.sessionKey = kIspKey;
             s.vCardCode = "0001";
             s.cardQuota = "00";
             s.quotaInterest = "0";
         },
         "vcardname=\xc4\xab\xb5\xe5", {{"vcardname", "\xec\xb9\xb4\xeb\x93\x9c"}}, "VCard"},
        {"special mode", "Card", "spec001", "8000", "cardno=4567123412341234&quota=00",
         [](PaySession& s) { s.acceptMethod = "Card:SPECIAL"; }, "cardno=4567123412341234&quota=00",
         {{"quota", "00"}}, "Card"},
    };

    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ledger->AddIspSession({kIspKey, "demo001", "15000", "11", false}) ||
                    ledger->FindIspSession(kIspKey));
        if (!ledger->FindPhoneTransaction(kTid)) {
            ASSERT_TRUE(ledger->AddPhoneTransaction({kTid, "01012345678", "SKT", "demo001", "9900", 1, false, "", false}));
            ASSERT_TRUE(ledger->ConfirmPhoneTransaction(kTid, "123456"));
        }
        auto s = Session(c.method, c.mid, c.price, c.moduleData);
        if (c.fill)
            c.fill(*s);
        auto form = Results(*s, c.mid, c.price);
        const size_t before = ledger->Payments().size();

        auto answer = Post(form);
        auto json = Json(answer);
        ASSERT_EQ(answer.status, 200) << answer.json;
        EXPECT_EQ(json["approved"], true);
        EXPECT_EQ(json["method"], c.expectedMethod);
        EXPECT_EQ(json["mid"], c.mid);
        EXPECT_EQ(json["amount"], c.price);
        std::string data = json["data"];
        EXPECT_TRUE(std::regex_match(data, std::regex(fx::Cp949ToUtf8(c.expectedData)))) << data;
        for (const auto& [key, value] : c.expectedFields)
            EXPECT_EQ(json["fields"].value(key, "(none)"), value) << key;

        auto payments = ledger->Payments();
        ASSERT_EQ(payments.size(), before + 1);
        const auto& stored = payments.back();
        EXPECT_EQ(stored.approval, json["approval"]);
        EXPECT_TRUE(std::regex_match(stored.approval, std::regex("[0-9]{8}")));
        EXPECT_EQ(stored.mid, c.mid);
        EXPECT_EQ(stored.method, c.expectedMethod);
        EXPECT_EQ(stored.amount, c.price);
        EXPECT_TRUE(std::regex_match(stored.fields, std::regex(c.expectedData))) << "the CP949 bytes as decrypted";
        EXPECT_EQ(stored.ispSessionKey, std::string(c.method) == "VCard" ? kIspKey : "");
        EXPECT_EQ(stored.phoneTid, std::string(c.method) == "HPP" ? kTid : "");
    }
    EXPECT_TRUE(ledger->FindIspSession(kIspKey)->used) << "the ISP key is used up";
    EXPECT_TRUE(ledger->FindPhoneTransaction(kTid)->used) << "the phone transaction is used up";
    std::set<std::string> approvals;
    for (const auto& p : ledger->Payments())
        approvals.insert(p.approval);
    EXPECT_EQ(approvals.size(), std::size(cases)) << "every approval number is new";
}

TEST_F(ApproveMethodsTest, MultiplePaymentIsApprovedItemByItem)
{
    // The window runs the cipher step once per item, with the item's mid and price.
    zan::server::ApproveForm form = {{"paymethod", "Card"}, {"mid", "demo001"}, {"looppaycount", "2"}};
    const char* mids[] = {"demo001", "demo002"};
    const char* prices[] = {"1000", "2500"};
    for (int i = 0; i < 2; ++i) {
        auto s = Session("Card", mids[i], prices[i], i == 0 ? "cardno=4111111111111111&item=1" : "cardno=4111111111111111&item=2");
        auto one = Results(*s, mids[i], prices[i]);
        const std::string n = std::to_string(i + 1);
        form.emplace("mid_" + n, mids[i]);
        form.emplace("price_" + n, prices[i]);
        form.emplace("sessionkey_" + n, Get(one, "sessionkey"));
        form.emplace("encrypted_" + n, Get(one, "encrypted"));
    }

    auto answer = Post(form);
    auto json = Json(answer);
    ASSERT_EQ(answer.status, 200) << answer.json;
    EXPECT_EQ(json["amount"], "3500");
    ASSERT_EQ(json["items"].size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto& item = json["items"][i];
        EXPECT_EQ(item["index"], i + 1);
        EXPECT_EQ(item["mid"], mids[i]);
        EXPECT_EQ(item["amount"], prices[i]);
        EXPECT_EQ(item["fields"]["item"], std::to_string(i + 1));
    }
    auto payments = ledger->Payments();
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].approval, json["items"][0]["approval"]);
    EXPECT_EQ(payments[1].approval, json["items"][1]["approval"]);
    EXPECT_EQ(payments[1].mid, "demo002");
    EXPECT_EQ(payments[1].fields, "cardno=4111111111111111&item=2");
}

// The same message opened with the openssl tool alone: the server's answer
// is what an independent decryption gives.
TEST_F(ApproveMethodsTest, AnswerMatchesTheOpensslToolsDecryption)
{
    auto s = Session("Card", "demo001", "39000", "cardno=4567123412341234&expyear=27&quota=03");
    auto form = Results(*s, "demo001", "39000");
    auto answer = Post(form);
    ASSERT_EQ(answer.status, 200) << answer.json;

    TempFolder work;
    const auto& dir = work.path();
    const std::string envelope = Get(form, "encrypted");
    const std::string data = envelope.substr(envelope.find("&Data=") + 6);
    WriteFile((dir / "key.b64").string(), Get(form, "sessionkey"));
    WriteFile((dir / "data.b64").string(), data);
    const std::string serverKey = (ServerFolder::Shared().dir() / "keys/plugin.key").string();
    WriteFile((dir / "open.sh").string(),
              "set -e\n"
              "cd \"$1\"\n"
              "openssl base64 -d -in key.b64 -out key.bin\n"
              "openssl pkeyutl -decrypt -inkey \"$2\" -pkeyopt rsa_padding_mode:pkcs1 -in key.bin -out key.raw\n"
              "openssl base64 -d -in data.b64 -out data.bin\n"
              "openssl enc -d -rc4 -provider legacy -provider default -K \"$(od -An -tx1 -v key.raw | tr -d ' \\n')\" "
              "-in data.bin -out plain.txt\n");
    const std::string command = "sh '" + (dir / "open.sh").string() + "' '" + dir.string() + "' '" + serverKey + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadWhole(dir / "plain.txt"), "cardno=4567123412341234&expyear=27&quota=03");
    EXPECT_EQ(Json(answer)["data"], ReadWhole(dir / "plain.txt"));
}

}  // namespace
}  // namespace zantest
