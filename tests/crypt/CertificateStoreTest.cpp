// Certificates and keys on the buyer's machine: the directories made at load,
// the versions announced by "certsinfo", and fetches from a loopback server
// through the real ZANnet.dll.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CryptLibrary.h"
#include "TestServer.h"
#include "fx/Files.h"

namespace zantest {
namespace {

namespace fs = std::filesystem;

class CertificateStoreTest : public CryptLibraryTest {
protected:
    void SetUp() override
    {
        CryptLibraryTest::SetUp();
        root.install(zan::kNetLibrary);
        http.Serve("/plugin/cert/plugin.cert", Reply::Ok(server.CertificatePem()));
    }

    std::unique_ptr<PaySession> Session(const char* certsInfo)
    {
        auto s = NewSession();
        s->payMethod = "Card";
        s->encrypted = "card=1";
        s->reqSign = "noconfirm";
        s->pluginUrl = http.Url("/plugin/").c_str();
        s->certsInfo = certsInfo;
        return s;
    }

    size_t Fetches(const std::string& path) const
    {
        size_t n = 0;
        for (const auto& r : http.Requests())
            n += r.path == path;
        return n;
    }

    // The session key opens with the private key of `key`.
    static bool KeyedUnder(const PaySession& s, const TestKey& key)
    {
        auto sealed = FromBase64(s.sessionKey.view());
        return sealed && key.PrivateDecrypt(*sealed).has_value();
    }

    TestKey server;
    TestServer http;
};

TEST_F(CertificateStoreTest, LoadingPreparesTheStoreAndRecordsTheVersion)
{
    WriteFile(root.system32() + "/1a2b3c4d.0", "CA one");
    WriteFile(root.system32() + "/notes.txt", "not a CA file");
    fx::Library library = Load();
    EXPECT_EQ(fx::ReadProfileString("VERSION", zan::kCryptLibrary, "", VersionTable().c_str()).str(), "4112");
    for (const char* dir : {"", "/CACert", "/UserCert"})
        EXPECT_TRUE(fs::is_directory(KeyContainer() + dir)) << dir;
    EXPECT_TRUE(fs::exists(KeyContainer() + "/CACert/1a2b3c4d.0"));
    EXPECT_FALSE(fs::exists(KeyContainer() + "/CACert/notes.txt"));
}

TEST_F(CertificateStoreTest, LoadingKeepsOtherVersionEntriesAndSurvivesAReadOnlyTable)
{
    WriteFile(VersionTable(), "[VERSION]\nZANmain.dll=4115\n[CERTIFICATE]\n00=3\n");
    fs::permissions(VersionTable(), fs::perms::owner_read);
    fx::Library library = Load();
    EXPECT_EQ(fx::ReadProfileString("VERSION", zan::kCryptLibrary, "", VersionTable().c_str()).str(), "4112");
    EXPECT_EQ(fx::ReadProfileString("VERSION", zan::kMainLibrary, "", VersionTable().c_str()).str(), "4115");
    EXPECT_EQ(CertificateVersion("00"), "3");
}

TEST_F(CertificateStoreTest, FirstRunFetchesTheCertificateAndRecordsItsVersion)
{
    auto s = Session("00=2");
    ASSERT_EQ(LoadDLL(*s), 1);
    EXPECT_EQ(Fetches("/plugin/cert/plugin.cert"), 1u);
    EXPECT_TRUE(fs::exists(CertDirectory() + "/plugin.cert"));
    EXPECT_EQ(CertificateVersion("00"), "2");
    EXPECT_TRUE(KeyedUnder(*s, server));

    auto again = Session("00=2");
    ASSERT_EQ(LoadDLL(*again), 1);
    EXPECT_EQ(Fetches("/plugin/cert/plugin.cert"), 1u) << "same version: no second fetch";
}

TEST_F(CertificateStoreTest, VersionCheck)
{
    struct Case {
        const char* what;
        const char* localVersion;  // null: no entry
        const char* certsInfo;
        bool fetched;
        const char* recorded;
    };
    const Case cases[] = {
        {"newer announced", "1", "00=2", true, "2"},
        {"same", "2", "00=2", false, "2"},
        {"older announced", "3", "00=2", false, "3"},
        {"code absent: the third character", "1", "ab7d", true, "7"},
        {"no entry yet", nullptr, "00=1", true, "1"},
        {"certsinfo ends before the version", "1", "00=", false, "1"},
        {"empty certsinfo, no entry", nullptr, "", true, ""},
    };
    TestKey stale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(CertDirectory());
        WriteFile(CertDirectory() + "/plugin.cert", stale.CertificatePem());
        WriteFile(VersionTable(), c.localVersion ? std::string("[CERTIFICATE]\n00=") + c.localVersion + "\n" : "");
        http.ClearRequests();
        auto s = Session(c.certsInfo);
        ASSERT_EQ(LoadDLL(*s), 1);
        EXPECT_EQ(Fetches("/plugin/cert/plugin.cert"), c.fetched ? 1u : 0u);
        EXPECT_EQ(KeyedUnder(*s, server), c.fetched);
        EXPECT_EQ(CertificateVersion("00"), c.recorded);
    }
}

TEST_F(CertificateStoreTest, AccountAtAnotherBankKeepsItsVersionUnderTheBankCode)
{
    auto s = Session("00=1&20=4");
    s->payMethod = "Account";
    s->resultBankCode = "20";
    ASSERT_EQ(LoadDLL(*s), 1);
    EXPECT_EQ(Fetches("/plugin/cert/plugin.cert"), 1u);
    EXPECT_EQ(CertificateVersion("20"), "4");
    EXPECT_EQ(CertificateVersion("00"), "");
}

TEST_F(CertificateStoreTest, BankCertificateOfTheDirectTransfer)
{
    TestKey bank;
    http.Serve("/plugin/cert/bank39.cert", Reply::Ok(bank.CertificatePem()));
    auto s = Session("39=1");
    s->payMethod = "Account";
    s->resultBankCode = "39";
    ASSERT_EQ(LoadDLL(*s), 1);
    EXPECT_TRUE(KeyedUnder(*s, bank));
    EXPECT_TRUE(fs::exists(CertDirectory() + "/bank39.cert"));
    EXPECT_EQ(CertificateVersion("39"), "1");
}

TEST_F(CertificateStoreTest, FailedFetchFailsTheRun)
{
    http.Serve("/plugin/cert/plugin.cert", Reply::Status(404));
    auto s = Session("00=1");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_TRUE(s->sessionKey.IsEmpty());
    EXPECT_EQ(s->encrypted.str(), "card=1") << "the module data stays for another try";
    EXPECT_EQ(boxes.boxes().size(), 1u) << "GetFile tells the buyer; the store adds nothing";
}

// The cipher step's certificate comes through GetFile, so it is fetched only
// from a trusted payment server: from any other plug-in URL nothing is asked
// and the card data is encrypted under nobody's certificate.
TEST_F(CertificateStoreTest, UntrustedPluginUrlFetchesNoCertificate)
{
    fs::remove(root.trustList());
    auto s = Session("00=1");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_FALSE(fs::exists(CertDirectory() + "/plugin.cert"));
    EXPECT_TRUE(s->sessionKey.IsEmpty());
    EXPECT_EQ(s->encrypted.str(), "card=1");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(http.Url("/plugin/cert/plugin.cert")), std::string::npos)
        << "the message names the address";

    root.trust(http.Url("/plugin/"));
    auto trusted = Session("00=1");
    EXPECT_EQ(LoadDLL(*trusted), 1);
    EXPECT_EQ(Fetches("/plugin/cert/plugin.cert"), 1u);
}

TEST_F(CertificateStoreTest, WithoutZANnetTheFetchFails)
{
    fs::remove(root.system32() + "/" + zan::kNetLibrary);
    auto s = Session("00=1");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_TRUE(http.Requests().empty());
}

TEST_F(CertificateStoreTest, ServedFileThatIsNotACertificate)
{
    http.Serve("/plugin/cert/plugin.cert", Reply::Ok("<html>maintenance</html>"));
    auto s = Session("00=1");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_EQ(boxes.boxTexts().back(), "세션키 생성도중 에러가 발생하였습니다.\n\n 유효하지 않은 인증서입니다.");
}

TEST_F(CertificateStoreTest, ReadOnlyKeyContainerFailsCleanly)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    { fx::Library prepare = Load(); }
    fs::permissions(KeyContainer(), fs::perms::owner_read | fs::perms::owner_exec);
    auto s = Session("00=1");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_FALSE(fs::exists(CertDirectory()));
}

class SpecialModeTest : public CertificateStoreTest {
protected:
    void SetUp() override
    {
        CertificateStoreTest::SetUp();
        http.Serve("/plugin/special/PI2.priv.gz", Reply::Ok(Gzip(special.PrivateKeyPem("7350"))));
        http.Serve("/plugin/special/shop001.gz", Reply::Ok(Gzip(Base64(special.PublicEncrypt(kMerchantKey)))));
    }
    std::unique_ptr<PaySession> SpecialSession(const char* mid)
    {
        auto s = Session("00=1");
        s->acceptMethod = "Card:SPECIAL:OCB";
        s->mid = mid;
        return s;
    }
    static constexpr char kMerchantKey[] = "SHOP001-RC4-KEY!";
    TestKey special;
};

TEST_F(SpecialModeTest, MerchantKeyAndMarker)
{
    auto s = SpecialSession("shop001");
    ASSERT_EQ(LoadDLL(*s), 1);
    EXPECT_EQ(s->sessionKey.str(), "U1JDPVBJJkFHPVJDNDo=\n");
    EXPECT_EQ(FromBase64(s->sessionKey.view()), "SRC=PI&AG=RC4:");
    auto sealed = FromBase64(s->encrypted.view());
    ASSERT_TRUE(sealed) << "no envelope: the bare Base64 text";
    EXPECT_EQ(Rc4(kMerchantKey, *sealed), "card=1");
    EXPECT_TRUE(fs::exists(CertDirectory() + "/Special/PI2.priv"));
    EXPECT_TRUE(fs::exists(CertDirectory() + "/Special/shop001"));
    EXPECT_EQ(Fetches("/plugin/cert/plugin.cert"), 0u);

    http.ClearRequests();
    auto again = SpecialSession("shop001");
    ASSERT_EQ(LoadDLL(*again), 1);
    EXPECT_TRUE(http.Requests().empty()) << "files in place are not fetched again";
}

TEST_F(SpecialModeTest, Failures)
{
    struct Case {
        const char* what;
        const char* mid;
        std::string merchantFile;  // empty: served as set up
    };
    const Case cases[] = {
        {"unknown merchant", "shop404", ""},
        {"empty merchant key", "shop002", "\n"},
        {"merchant key for another key", "shop003", Base64(TestKey().PublicEncrypt(kMerchantKey))},
        {"mid leaving the folder", "../../../../evil", ""},
        {"no mid", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.merchantFile.empty())
            http.Serve(std::string("/plugin/special/") + c.mid + ".gz", Reply::Ok(Gzip(c.merchantFile)));
        auto s = SpecialSession(c.mid);
        EXPECT_EQ(LoadDLL(*s), 0);
        EXPECT_TRUE(s->sessionKey.IsEmpty());
    }
    EXPECT_FALSE(fs::exists(root.path() + "/evil"));
    EXPECT_FALSE(fs::exists(root.windows() + "/evil"));
}

// The demo server's own keys, as `zanpay-server init` lays them out and a
// plain file server serves them: special mode fetches the packed private key
// and merchant key, and what it encrypts opens under the merchant key.
TEST_F(CertificateStoreTest, SpecialModeWithTheDemoServersKeys)
{
    const std::string demo = root.path() + "/demo-server";
    fs::create_directories(demo);
    std::ofstream(demo + "/merchants.ini") << "[demo001]\nacceptmethod=VERIFY:NOSELF:SPECIAL\n";
    const std::string command = "'" + TempMachineRoot::buildOutputDir() + "/zanpay-server' init '" + demo +
                                "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* folder : {"cert", "special"})
        for (const auto& file : fs::directory_iterator(demo + "/" + folder))
            http.Serve(std::string("/demo/") + folder + "/" + file.path().filename().string(),
                       Reply::Ok(*fx::ReadFile(file.path().c_str())));

    auto s = Session("00=1");
    s->pluginUrl = http.Url("/demo/").c_str();
    s->acceptMethod = "Card:SPECIAL";
    s->mid = "demo001";
    s->encrypted = "cardno=4000123412341234&price=1000";
    ASSERT_EQ(LoadDLL(*s), 1);
    EXPECT_EQ(FromBase64(s->sessionKey.view()), "SRC=PI&AG=RC4:");
    auto sealed = FromBase64(s->encrypted.view());
    ASSERT_TRUE(sealed);
    const auto merchantKey = fx::ReadFile((demo + "/keys/demo001.merchant").c_str());
    ASSERT_TRUE(merchantKey);
    ASSERT_EQ(merchantKey->size(), 16u);
    EXPECT_EQ(Rc4(*merchantKey, *sealed), "cardno=4000123412341234&price=1000");
    EXPECT_EQ(Fetches("/demo/special/PI2.priv.gz"), 1u);
    EXPECT_EQ(Fetches("/demo/special/demo001.gz"), 1u);
    EXPECT_EQ(*fx::ReadFile((CertDirectory() + "/Special/PI2.priv").c_str()), *fx::ReadFile((demo + "/keys/PI2.priv").c_str()))
        << "installed unpacked";
}

TEST_F(SpecialModeTest, KeyUnderAnotherPassPhrase)
{
    fs::create_directories(CertDirectory() + "/Special");
    WriteFile(CertDirectory() + "/Special/PI2.priv", special.PrivateKeyPem("0000"));
    auto s = SpecialSession("shop001");
    EXPECT_EQ(LoadDLL(*s), 0);
    EXPECT_EQ(boxes.boxTexts(), (std::vector<std::string>{"인증서의 암호가 맞지 않습니다. 다시 시도하시기 바랍니다.",
                                                       "RSA is NULL."}));
}

}  // namespace
}  // namespace zantest
