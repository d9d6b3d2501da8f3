// The cipher step of a payment run through LoadDLL, decrypted as the payment
// server does: the session key with the certificate's private key, then the
// Data with RC4 under it.

#include <filesystem>
#include <regex>

#include "CryptLibrary.h"

namespace zantest {
namespace {

// Runs LoadDLL's first step on sessions set up as a method module would leave them, then opens the
// result with the test keys. It checks both the plain envelope fields and the payment data the
// library builds for each method. SetUp installs the server key as plugin.cert, the bank key as
// bank39.cert, and a version table with certificates 00, 20 and 39 at version 1, matching each
// session's certsInfo. Session fills in the shared fields and sets reqSign to noconfirm, so no
// receipt dialog opens. Open undoes the sealing step by step, and value_or lets one failed step
// report while the later steps still run.
class PaymentMessageTest : public CryptLibraryTest {
protected:
    void SetUp() override
    {
        CryptLibraryTest::SetUp();
        std::filesystem::create_directories(CertDirectory());
        WriteFile(CertDirectory() + "/plugin.cert", server.CertificatePem());
        WriteFile(CertDirectory() + "/bank39.cert", bank.CertificatePem());
        WriteFile(VersionTable(), "[CERTIFICATE]\n00=1\n20=1\n39=1\n");
    }

    std::unique_ptr<PaySession> Session(const char* method, const char* moduleData)
    {
        auto s = NewSession();
        s->payMethod = method;
        s->encrypted = moduleData;
        s->reqSign = "noconfirm";
        s->certsInfo = "00=1&20=1&39=1";
        return s;
    }

    struct Opened {
        std::string envelope, key, paymentData;
    };
    // Decrypts what the run left in the session, as the server would.
    Opened Open(const PaySession& s, const TestKey& key) const
    {
        Opened o;
        o.envelope = s.encrypted.str();
        // After the run, sessionKey holds the Base64 of the RSA-sealed key, not the raw key.
        auto sealedKey = FromBase64(s.sessionKey.view());
        EXPECT_TRUE(sealedKey);
        auto sessionKey = key.PrivateDecrypt(sealedKey.value_or(""));
        EXPECT_TRUE(sessionKey) << "the session key opens with the certificate's private key";
        o.key = sessionKey.value_or("");
        auto data = EnvelopeField(o.envelope, "Data");
        EXPECT_TRUE(data);
        auto sealed = FromBase64(data.value_or(""));
        EXPECT_TRUE(sealed);
        o.paymentData = Rc4(o.key, sealed.value_or(""));
        return o;
    }

    TestKey server, bank;
};

TEST_F(PaymentMessageTest, EnvelopeFieldsAndPaymentDataOfEachMethod)
{
    struct Case {
        const char* method;
        const char* bankCode;
        const char* cardProductCode;
        const char* expectedVersion;
        const char* expectedMethod;
        std::string expectedData;
    };
    // ZANcard with card product 40 swaps the module data for a prepaid form made from price, card
    // code, number and password; product 00 keeps the data. Account with bank 20 goes out as
    // SSBank with rbankcode=43 in front, and MDX data becomes a fixed text.
    const Case cases[] = {
        {"Card", "", "", "4.1", "Card", "cardno=4111&quota=00"},
        {"HPP", "", "", "4.1", "HPP", "cardno=4111&quota=00"},
        {"Nemo", "", "", "4.1", "Nemo", "cardno=4111&quota=00"},
        {"ZANcard", "", "00", "4.1", "ZANcard", "cardno=4111&quota=00"},
        {"ZANcard", "", "40", "4.1", "ZANcard", "price=1000&cardcode=40&cardnumber=555510&passwd=pw"},
        {"Account", "20", "", "4.1", "SSBank", "rbankcode=43&cardno=4111&quota=00"},
        {"MDX", "", "", "4.1", "MDX", "Mondex Payment"},
        // The version follows the bank code field whatever the method.
        {"Card", "39", "", "4.0", "Card", "cardno=4111&quota=00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " bank " + c.bankCode + " card " + c.cardProductCode);
        // Every case starts from the same module data, so any difference in expectedData comes
        // from method, bank and card product code alone.
        auto s = Session(c.method, "cardno=4111&quota=00");
        s->resultBankCode = c.bankCode;
        s->cyberMoneyKind = c.cardProductCode;
        s->price = "1000";
        s->prepaidCardNumber = "5555";
        s->prepaidCardPassword = "pw";
        ASSERT_EQ(LoadDLL(*s), 1);
        // All these cases open with the plugin.cert key, even Card with bank 39; only the direct
        // account transfer below needs the bank key.
        Opened o = Open(*s, server);
        // Only the part before &Data= is compared, so the field order is fixed.
        EXPECT_EQ(o.envelope.substr(0, o.envelope.find("&Data=")),
                  std::string("Version=") + c.expectedVersion + "&PayMethod=" + c.expectedMethod +
                      "&RsaKeyNum=1&EncryptionAlgorithm=SEED-CBC&SignAlgorithm=RSAwithSHA1");
        EXPECT_EQ(o.paymentData, c.expectedData);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(PaymentMessageTest, UnknownMethodFailsWithoutMessage)
{
    auto s = Session("Bitcoin", "x=1");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(PaymentMessageTest, DirectAccountTransferUnderTheBankCertificate)
{
    // With bank 39 the module data is not used: the library builds the transfer form from the
    // account fields.
    auto s = Session("Account", "ignored");
    s->resultBankCode = "39";
    s->accountNumber = "110-22";
    s->accountPassword = "1234";
    s->pcId = "pcid";
    s->pcPassword = "pcpw";
    s->transferPassword = "tpw";
    s->paySign = "sig=1";
    ASSERT_EQ(LoadDLL(*s), 1);
    Opened o = Open(*s, bank);
    EXPECT_EQ(EnvelopeField(o.envelope, "Version"), "4.0");
    EXPECT_EQ(EnvelopeField(o.envelope, "PayMethod"), "Account");
    // userip and ts are the only parts the session does not fix: four dotted numbers, and a
    // 40-character token captured as group 2.
    std::regex form(
        "rbankcode=39&rbankaccount=110-22&rbankpasswd=1234&rpcid=pcid&rpcpasswd=pcpw&rtranspasswd=tpw"
        "&paysign=sig=1&memid=NOTUSEMEMID&userip=(\\d+\\.\\d+\\.\\d+\\.\\d+)&ts=(.{40})");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.paymentData, m, form)) << o.paymentData;
    std::string token = m[2];
    std::time_t now = std::time(nullptr);
    char date[16];
    std::strftime(date, sizeof date, "%y%m%d", std::localtime(&now));
    EXPECT_EQ(token.substr(0, 6), date) << "the token starts with the local time";
    // Of the token's first 36 characters, 12 are digits and 24 are letters or digits; the last
    // four are not checked.
    EXPECT_TRUE(std::regex_match(token.substr(0, 36), std::regex("\\d{12}[A-Za-z0-9PS0]{24}")));
}

TEST_F(PaymentMessageTest, OkCashbagRule)
{
    struct Case {
        const char* method;
        const char* moduleData;
        const char* price;
        const char* points;
        const char* expectedMethod;
        const char* expectedOption;
        std::string expectedData;
    };
    // Card with price 0 and points becomes OCBPoint. OCBPoint moves its price to price2 and sets
    // price1 to 0. Card with a price gets OCBplus without points and OCBpay with them. Empty
    // amounts are written as 0.
    const Case cases[] = {
        {"Card", "card=1", "0", "500", "OCBPoint", "",
         "card=1&payoption=&price1=0&price2=500&ocbnumber=9430&ocbpasswd=op"},
        {"OCBPoint", "", "1000", "", "OCBPoint", "", "payoption=&price1=0&price2=1000&ocbnumber=9430&ocbpasswd=op"},
        {"Card", "card=1", "1000", "", "Card", "OCBplus",
         "card=1&payoption=OCBplus&price1=1000&price2=0&ocbnumber=9430&ocbpasswd=op"},
        {"Card", "card=1", "1000", "300", "Card", "OCBpay",
         "card=1&payoption=OCBpay&price1=1000&price2=300&ocbnumber=9430&ocbpasswd=op"},
        {"OCBPoint", "", "", "", "OCBPoint", "", "payoption=&price1=0&price2=0&ocbnumber=9430&ocbpasswd=op"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.price + "/" + c.points);
        auto s = Session(c.method, c.moduleData);
        s->price = c.price;
        s->ocbPointAmount = c.points;
        s->ocbCardNumber = "9430";
        s->ocbPassword = "op";
        ASSERT_EQ(LoadDLL(*s), 1);
        Opened o = Open(*s, server);
        EXPECT_EQ(EnvelopeField(o.envelope, "PayMethod"), c.expectedMethod);
        // The run rewrites the session's payMethod and ocbPayOption as well as the envelope.
        EXPECT_EQ(s->payMethod.str(), c.expectedMethod);
        EXPECT_EQ(s->ocbPayOption.str(), c.expectedOption);
        EXPECT_EQ(o.paymentData, c.expectedData);
    }

    // Price 0 with points would turn into OCBPoint above, but with no OCB card number the data
    // stays as the module left it.
    auto noOcb = Session("Card", "card=1");
    noOcb->price = "0";
    noOcb->ocbPointAmount = "500";
    ASSERT_EQ(LoadDLL(*noOcb), 1);
    EXPECT_EQ(Open(*noOcb, server).paymentData, "card=1") << "no OCB card number, no OCB part";
}

TEST_F(PaymentMessageTest, LongPaymentDataIsEncryptedWhole)
{
    // 5006 bytes of data must come back whole, neither cut nor split.
    std::string data(5000, 'q');
    data += "&end=1";
    auto s = Session("Card", data.c_str());
    ASSERT_EQ(LoadDLL(*s), 1);
    EXPECT_EQ(Open(*s, server).paymentData, data);
}

TEST_F(PaymentMessageTest, VCardMessage)
{
    auto s = Session("VCard", "a b-c_d*e.f@g");
    s->sessionKey = "key+/=\n";
    s->vCardCode = "0002123";
    s->cardQuota = "03";
    s->quotaInterest = "1";
    ASSERT_EQ(LoadDLL(*s), 1);
    // Nothing is encrypted here. The Data is the module text URL-encoded: a space becomes '+',
    // '-', '_' and '*' become lower-case escapes, and '.' and '@' are kept. The session key gets
    // the same escaping in VSessionKey, but the session field is left unchanged.
    EXPECT_EQ(s->encrypted.str(),
              "Version=4.1&PayMethod=VCard&VCode=0002123&VQuota=03&VNoint=1&RsaKeyNum=1&EncryptAlgorithm=NONE"
              "&SignAlgorithm=SHA1WithRSAEncryption&VSessionKey=key%2b%2f%3d%0a&Data=a+b%2dc%5fd%2ae.f@g");
    // The run rewrites vCardCode from 0002123 to 06 and sets uid.
    EXPECT_EQ(s->vCardCode.str(), "06");
    EXPECT_EQ(s->uid.str(), "DEFAULTUSR");
    EXPECT_EQ(s->sessionKey.str(), "key+/=\n");

    auto special = Session("VCard", "x");
    special->vCardCode = "0001";
    special->sessionKey = "k";
    // SPECIAL in acceptMethod adds _SP to the session key once the message is built, and this code
    // 0001 becomes 11.
    special->acceptMethod = "Card:SPECIAL";
    ASSERT_EQ(LoadDLL(*special), 1);
    EXPECT_NE(special->encrypted.Find("VSessionKey=k&"), -1) << "the message carries the key without _SP";
    EXPECT_EQ(special->sessionKey.str(), "k_SP");
    EXPECT_EQ(special->vCardCode.str(), "11");

    auto korean = Session("VCard", "카드");
    ASSERT_EQ(LoadDLL(*korean), 1);
    EXPECT_NE(korean->encrypted.Find("&Data=%c4%ab%b5%e5"), -1) << "CP949 bytes, lower-case hex";
}

TEST_F(PaymentMessageTest, StepOtherThanOneTouchesNothing)
{
    for (int step : {0, 2, -1}) {
        auto s = Session("Card", "card=1");
        // Steps 0, 2 and -1 return 0 and leave encrypted and sessionKey as they were.
        EXPECT_EQ(LoadDLL(*s, step), 0);
        EXPECT_EQ(s->encrypted.str(), "card=1");
        EXPECT_TRUE(s->sessionKey.IsEmpty());
    }
}

TEST_F(PaymentMessageTest, NoConfirmInAnyCaseSkipsTheReceipt)
{
    for (const char* sign : {"NoConfirm", "NOCONFIRM", "noconfirm"}) {
        auto s = Session("Card", "card=1");
        s->reqSign = sign;
        // reqSign is compared without regard to case, so each spelling returns 1.
        EXPECT_EQ(LoadDLL(*s), 1) << sign;
    }
}

TEST_F(PaymentMessageTest, LoadedAndReleasedManyTimes)
{
    // Twenty load, run and release cycles must each give the same result, so no load depends on
    // the state of an earlier one.
    for (int i = 0; i < 20; ++i) {
        auto s = Session("Card", "card=1");
        ASSERT_EQ(LoadDLL(*s), 1);
        EXPECT_EQ(Open(*s, server).paymentData, "card=1");
    }
}

}  // namespace
}  // namespace zantest
