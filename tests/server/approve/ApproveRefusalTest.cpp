// What the server refuses: each fault in a message or form that is otherwise
// sound, with its reason, and a ledger left exactly as it was (no payment,
// no service state used up).

#include <functional>

#include "ApproveFixture.h"

namespace zantest {
namespace {

using zan::server::ApproveForm;

constexpr const char* kIspKey = "fedcba9876543210fedcba9876543210";
constexpr const char* kTid = "aabbccdd00112233";

// The helpers are public: the table of cases below uses them.
class ApproveRefusalTest : public ApproveTest {
public:
    void SetUp() override
    {
        ApproveTest::SetUp();
        ASSERT_TRUE(ledger->AddIspSession({kIspKey, "demo001", "15000", "11", false}));
        ASSERT_TRUE(ledger->AddPhoneTransaction({kTid, "01099998888", "KTF", "demo001", "9900", 1, false, "", false}));
    }

    ApproveForm CardForm(const char* data = "cardno=4567123412341234&quota=00", const char* mid = "demo001",
                         const char* price = "39000")
    {
        auto s = Session("Card", mid, price, data);
        return Results(*s, mid, price);
    }

    ApproveForm SecuritiesForm()
    {
        auto s = Session("ZANcard", "demo001", "7000", "unused");
        s->cyberMoneyKind = "40";
        s->prepaidCardNumber = "5555";
        s->prepaidCardPassword = "pw";
        return Results(*s, "demo001", "7000");
    }

    ApproveForm VCardForm(const char* mid = "demo001", const char* price = "15000")
    {
        auto s = Session("VCard", mid, price, "vcardname=x");
        s->sessionKey = kIspKey;
        s->vCardCode = "0001";
        return Results(*s, mid, price);
    }

    ApproveForm PhoneForm()
    {
        auto s = Session("HPP", "demo001", "9900", "tid=aabbccdd00112233&phone=01099998888");
        return Results(*s, "demo001", "9900");
    }

    // The phone's plain data, as its module leaves it without a cipher step.
    static ApproveForm PlainPhoneForm(const std::string& code)
    {
        return {{"paymethod", "HPP"}, {"sessionkey", ""}, {"mid", "demo001"}, {"price", "9900"},
                {"encrypted", "hnumber=01099998888&authnumber=" + code + "&carrier=KTF&tid=" + kTid}};
    }

    // The Data of an envelope changed through its bytes, put back as the client writes it.
    static void ChangeData(ApproveForm& form, const std::function<void(std::string&)>& change)
    {
        std::string envelope = Get(form, "encrypted");
        size_t at = envelope.find("&Data=") + 6;
        auto bytes = FromBase64(envelope.substr(at));
        ASSERT_TRUE(bytes);
        change(*bytes);
        Set(form, "encrypted", envelope.substr(0, at) + Base64(*bytes));
    }
    static void Replace(ApproveForm& form, const std::string& key, const std::string& from, const std::string& to)
    {
        std::string value = Get(form, key);
        size_t at = value.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Set(form, key, value.replace(at, from.size(), to));
    }
};

struct RefusalCase {
    const char* name;
    std::function<ApproveForm(ApproveRefusalTest&)> make;
    int status;
    const char* reason;   // a part of it
};

TEST_F(ApproveRefusalTest, EachFaultIsRefusedAndNothingIsRecorded)
{
    const RefusalCase cases[] = {
        {"tampered Base64 in the data",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Replace(f, "encrypted", "&Data=", "&Data=*");
             return f;
         },
         400, "the data is not Base64"},
        {"Base64 cut short",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             std::string e = Get(f, "encrypted");
             t.Set(f, "encrypted", e.substr(0, e.size() - 3));
             return f;
         },
         400, "the data is not Base64"},
        {"flipped ciphertext byte that breaks the data's form",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             // Under RC4 a flipped bit is the same bit of the plain text: the
             // "=" after "cardno" becomes a NUL.
             t.ChangeData(f, [](std::string& b) { b[6] ^= '='; });
             return f;
         },
         400, "does not decrypt to payment data"},
        {"flipped ciphertext byte in the price",
         [](ApproveRefusalTest& t) {
             auto f = t.SecuritiesForm();
             // "price=7000": the 7 becomes a 9.
             t.ChangeData(f, [](std::string& b) { b[6] ^= '7' ^ '9'; });
             return f;
         },
         400, "another price"},
        {"flipped byte of the sealed session key",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             auto sealed = FromBase64(Get(f, "sessionkey"));
             (*sealed)[100] ^= 0x01;
             t.Set(f, "sessionkey", Base64(*sealed));
             return f;
         },
         400, "does not decrypt with the method's key"},
        {"session key of another message",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "sessionkey", Get(t.CardForm("other=1"), "sessionkey"));
             return f;
         },
         400, "does not decrypt to payment data"},
        {"wrong RsaKeyNum",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Replace(f, "encrypted", "RsaKeyNum=1", "RsaKeyNum=2");
             return f;
         },
         400, "unknown RsaKeyNum"},
        {"envelope key missing",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Replace(f, "encrypted", "SignAlgorithm=RSAwithSHA1&", "");
             return f;
         },
         400, "lacks \"SignAlgorithm\""},
        {"version that does not fit the bank code",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Replace(f, "encrypted", "Version=4.1", "Version=4.0");
             return f;
         },
         400, "version"},
        {"unknown method",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "paymethod", "Bitcoin");
             return f;
         },
         400, "unknown payment method"},
        {"posted method other than the message's",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "paymethod", "Nemo");
             return f;
         },
         400, "is not the posted one"},
        {"oversize field",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "encrypted", Get(f, "encrypted") + std::string(20000, 'A'));
             return f;
         },
         400, "too long"},
        {"oversize data inside the size of a field",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.ChangeData(f, [](std::string& b) { b.resize(8 * 1024 + 1, 'x'); });
             return f;
         },
         400, "the data is too long"},
        {"missing field",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             f.erase("sessionkey");
             return f;
         },
         400, "\"sessionkey\" is missing"},
        {"field given twice",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             f.emplace("price", "1");
             return f;
         },
         400, "given twice"},
        {"unknown merchant",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "mid", "nobody");
             return f;
         },
         400, "unknown merchant"},
        {"merchant id that names a path",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "mid", "../keys/plugin");
             return f;
         },
         400, "unknown merchant"},
        {"data of another merchant",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm("cardno=4567123412341234&mid=demo001", "demo001");
             t.Set(f, "mid", "demo002");
             return f;
         },
         400, "another merchant"},
        {"price other than the data's",
         [](ApproveRefusalTest& t) {
             auto f = t.SecuritiesForm();
             t.Set(f, "price", "70000");
             return f;
         },
         400, "another price"},
        {"price that is no amount",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "price", "-5");
             return f;
         },
         400, "not an amount"},
        {"special-mode message for a merchant without it",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "sessionkey", Base64("SRC=PI&AG=RC4:"));
             return f;
         },
         400, "special-mode payment"},
        {"ISP key unknown",
         [](ApproveRefusalTest& t) {
             auto f = t.VCardForm();
             t.Replace(f, "encrypted", "VSessionKey=fedcba", "VSessionKey=000000");
             t.Replace(f, "sessionkey", "fedcba", "000000");
             return f;
         },
         409, "unknown"},
        {"ISP key issued for another price",
         [](ApproveRefusalTest& t) { return t.VCardForm("demo001", "15001"); }, 409, "another merchant or price"},
        {"ISP key posted apart from the message's",
         [](ApproveRefusalTest& t) {
             auto f = t.VCardForm();
             t.Set(f, "sessionkey", "0123456789abcdef0123456789abcdef");
             return f;
         },
         400, "not the message's"},
        {"phone transaction not confirmed",
         [](ApproveRefusalTest& t) { return t.PhoneForm(); }, 409, "not confirmed"},
        {"plain phone payment with another authorisation number",
         [](ApproveRefusalTest& t) {
             EXPECT_TRUE(t.ledger->ConfirmPhoneTransaction(kTid, "123456") ||
                         t.ledger->FindPhoneTransaction(kTid)->confirmed);
             return t.PlainPhoneForm("654321");
         },
         409, "authorisation number"},
        {"plain phone payment without its authorisation number",
         [](ApproveRefusalTest& t) {
             auto f = t.PlainPhoneForm("");
             t.Replace(f, "encrypted", "authnumber=&", "");
             return f;
         },
         409, "authorisation number"},
        {"item count that is no number",
         [](ApproveRefusalTest& t) {
             auto f = t.CardForm();
             t.Set(f, "looppaycount", "two");
             return f;
         },
         400, "looppaycount"},
        {"multiple payment whose second item is missing",
         [](ApproveRefusalTest& t) {
             auto one = t.CardForm();
             ApproveForm f = {{"paymethod", "Card"}, {"mid", "demo001"}, {"looppaycount", "2"},
                              {"mid_1", "demo001"}, {"price_1", "39000"},
                              {"sessionkey_1", Get(one, "sessionkey")}, {"encrypted_1", Get(one, "encrypted")}};
             return f;
         },
         400, "\"mid_2\" is missing"},
    };

    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApproveForm form = c.make(*this);
        const auto before = Recorded();
        auto answer = Post(form);
        auto json = Json(answer);
        EXPECT_EQ(answer.status, c.status) << answer.json;
        EXPECT_EQ(json["approved"], false);
        EXPECT_NE(json.value("reason", "").find(c.reason), std::string::npos) << answer.json;
        EXPECT_EQ(Recorded(), before) << "nothing recorded";
        EXPECT_FALSE(ledger->FindIspSession(kIspKey)->used);
        EXPECT_FALSE(ledger->FindPhoneTransaction(kTid)->used);
    }
    EXPECT_TRUE(ledger->Payments().empty());
}

TEST_F(ApproveRefusalTest, ReplayIsRefusedAfterTheFirstApproval)
{
    struct Case {
        const char* name;
        std::function<ApproveForm()> make;
        bool reflow;   // the replay's Base64 in other lines: the same message all the same
    };
    const Case cases[] = {
        {"card", [this] { return CardForm(); }, false},
        {"card, lines changed", [this] { return CardForm("cardno=4567123412341234&quota=05"); }, true},
        {"special mode",
         [this] {
             auto s = Session("Card", "spec001", "8000", "cardno=4567123412341234");
             s->acceptMethod = "Card:SPECIAL";
             return Results(*s, "spec001", "8000");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApproveForm form = c.make();
        ASSERT_EQ(Post(form).status, 200);
        const auto after = Recorded();
        if (c.reflow) {
            std::string key = Get(form, "sessionkey");
            std::erase(key, '\n');
            Set(form, "sessionkey", key);
        }
        auto again = Post(form);
        EXPECT_EQ(again.status, 409) << again.json;
        EXPECT_NE(Json(again).value("reason", "").find("replay"), std::string::npos) << again.json;
        EXPECT_EQ(Recorded(), after);
    }
}

TEST_F(ApproveRefusalTest, UsedServiceStateIsNotUsedTwice)
{
    ASSERT_TRUE(ledger->ConfirmPhoneTransaction(kTid, "123456"));
    ASSERT_EQ(Post(PhoneForm()).status, 200);
    ASSERT_EQ(Post(VCardForm()).status, 200);
    const auto after = Recorded();

    // A fresh message (a new session key, so no replay) on the same tid and the same ISP key.
    auto phone = Post(PhoneForm());
    EXPECT_EQ(phone.status, 409);
    EXPECT_NE(phone.json.find("has been used"), std::string::npos) << phone.json;
    auto isp = Post(VCardForm());
    EXPECT_EQ(isp.status, 409);
    EXPECT_NE(isp.json.find("has been used"), std::string::npos) << isp.json;
    EXPECT_EQ(Recorded(), after);
}

TEST_F(ApproveRefusalTest, MultiplePaymentIsAllOrNothing)
{
    auto first = CardForm("cardno=4111111111111111&item=1", "demo001", "1000");
    auto second = CardForm("cardno=4111111111111111&item=2", "demo002", "2000");
    ChangeData(second, [](std::string& b) { b[6] ^= '='; });
    ApproveForm form = {{"paymethod", "Card"},
                        {"mid", "demo001"},
                        {"looppaycount", "2"},
                        {"mid_1", "demo001"},
                        {"price_1", "1000"},
                        {"sessionkey_1", Get(first, "sessionkey")},
                        {"encrypted_1", Get(first, "encrypted")},
                        {"mid_2", "demo002"},
                        {"price_2", "2000"},
                        {"sessionkey_2", Get(second, "sessionkey")},
                        {"encrypted_2", Get(second, "encrypted")}};
    auto answer = Post(form);
    EXPECT_EQ(answer.status, 400);
    EXPECT_NE(answer.json.find("item 2: "), std::string::npos) << answer.json;
    EXPECT_TRUE(ledger->Payments().empty()) << "the sound first item is not recorded either";

    // The first item alone is still a new message: refusing the whole did not spend it.
    zan::server::ApproveForm single = first;
    auto alone = Post(single);
    EXPECT_EQ(alone.status, 200) << alone.json;

    // An item twice in one payment is a replay within it.
    auto dup = CardForm("x=2", "demo002", "2000");
    ApproveForm twice = {{"paymethod", "Card"}, {"mid", "demo001"}, {"looppaycount", "2"}};
    for (const char* n : {"1", "2"}) {
        twice.emplace(std::string("mid_") + n, "demo002");
        twice.emplace(std::string("price_") + n, "2000");
        twice.emplace(std::string("sessionkey_") + n, Get(dup, "sessionkey"));
        twice.emplace(std::string("encrypted_") + n, Get(dup, "encrypted"));
    }
    const auto before = Recorded();
    auto answer2 = Post(twice);
    EXPECT_EQ(answer2.status, 409) << answer2.json;
    EXPECT_EQ(Recorded(), before);
}

// The mobile-phone module ends the window itself, so the client posts its
// payment unencrypted: an empty session key and the plain data. The
// confirmed transaction it names is what the server goes by.
TEST_F(ApproveRefusalTest, PlainPhonePaymentStandsOnItsConfirmedTransaction)
{
    const std::string data = std::string("hnumber=01099998888&authnumber=123456&carrier=KTF&tid=") + kTid;
    auto plainPhone = [&](const std::string& price, const std::string& encrypted) {
        return ApproveForm{{"paymethod", "HPP"}, {"sessionkey", ""}, {"encrypted", encrypted},
                           {"mid", "demo001"},   {"price", price},   {"cardcode", ""}};
    };
    auto unconfirmed = Post(plainPhone("9900", data));
    EXPECT_EQ(unconfirmed.status, 409) << unconfirmed.json;
    EXPECT_NE(unconfirmed.json.find("not confirmed"), std::string::npos) << unconfirmed.json;

    ASSERT_TRUE(ledger->ConfirmPhoneTransaction(kTid, "123456"));
    const struct {
        const char* name;
        std::string price, encrypted;
        int status;
        const char* reason;
    } refusals[] = {
        {"another price", "9901", data, 409, "another merchant or price"},
        {"another phone", "9900", "hnumber=01000000000&authnumber=123456&carrier=KTF&tid=" + std::string(kTid), 409,
         "another phone"},
        {"no transaction", "9900", "hnumber=01099998888&authnumber=123456", 400, "names no transaction"},
        {"not payment data", "9900", "", 400, "not payment data"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        auto answer = Post(plainPhone(c.price, c.encrypted));
        EXPECT_EQ(answer.status, c.status) << answer.json;
        EXPECT_NE(answer.json.find(c.reason), std::string::npos) << answer.json;
    }
    EXPECT_TRUE(ledger->Payments().empty());
    EXPECT_FALSE(ledger->FindPhoneTransaction(kTid)->used);

    auto paid = Post(plainPhone("9900", data));
    ASSERT_EQ(paid.status, 200) << paid.json;
    auto json = Json(paid);
    EXPECT_EQ(json["method"], "HPP");
    EXPECT_EQ(json["amount"], "9900");
    EXPECT_EQ(json["fields"]["tid"], kTid);
    ASSERT_EQ(ledger->Payments().size(), 1u);
    EXPECT_EQ(ledger->Payments()[0].fields, data);
    EXPECT_TRUE(ledger->FindPhoneTransaction(kTid)->used);

    auto again = Post(plainPhone("9900", data));
    EXPECT_EQ(again.status, 409) << again.json;
    EXPECT_EQ(ledger->Payments().size(), 1u);
}

}  // namespace
}  // namespace zantest
