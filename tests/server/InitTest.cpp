// `zanpay-server init` as a process: the folder it makes, the modes of its
// private files, what its packed files unpack to, and how it treats a folder
// that is already one.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <filesystem>

#include "ServerProcess.h"
#include "TempMachineRoot.h"

namespace {

namespace fs = std::filesystem;

// Permission bits of the path itself: lstat does not follow a symbolic link. A failed call gives
// 0, which fails every mode check.
mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Line breaks are removed first, since the sealed files are wrapped at 64 characters.
// EVP_DecodeBlock counts padded positions as output, so the trailing '=' count is cut off: QQ==
// decodes to three bytes, two of them padding, leaving one. A decode error gives an empty string.
std::string Base64Decode(const std::string& text)
{
    std::string compact;
    for (char c : text)
        if (c != '\n')
            compact += c;
    std::string out(compact.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(compact.data()), int(compact.size()));
    if (n < 0)
        return {};
    size_t padding = 0;
    for (size_t i = compact.size(); i > 0 && compact[i - 1] == '='; --i)
        ++padding;
    out.resize(size_t(n) - padding);
    return out;
}

// Opens a sealed merchant key with the special-mode private key and its pass phrase.
std::string Unseal(const std::string& privatePem, const std::string& sealed)
{
    BIO* bio = BIO_new_mem_buf(privatePem.data(), int(privatePem.size()));
    // The PEM is pass-phrase protected, so the phrase is passed as user data with no callback; a
    // wrong phrase or bad PEM returns an empty string.
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>("7350"));
    BIO_free(bio);
    if (!key)
        return {};
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    // EVP_PKEY_decrypt replaces size with the plaintext length. Any failing step, a null context
    // included, makes ok false and the result empty.
    std::string out(512, '\0');
    size_t size = out.size();
    // PKCS#1 v1.5 padding has to match the padding the seal used, or decryption fails.
    const bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &size,
                                     reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size()) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? out.substr(0, size) : std::string();
}

// The certificate's public key is the key file's.
bool CertificateMatchesKey(const std::string& certPem, const std::string& keyPem)
{
    // X509_check_private_key compares the certificate's public key with the key file. A failed
    // read gives false, and the free calls accept null, so cleanup runs on every path.
    BIO* certBio = BIO_new_mem_buf(certPem.data(), int(certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(keyPem.data(), int(keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool ok = cert && key && X509_check_private_key(cert, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    return ok;
}

// temp is declared before from and dir, so it exists when their initialisers call temp.path();
// from is a build output made for this test.
class Init : public ::testing::Test {
protected:
    // Runs init on dir with the build output as source, appends any extra arguments, and passes
    // temp.path() as the run folder.
    zantest::ProgramResult init(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"init", dir.string(), "--from", from.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return zantest::RunProgram("zanpay-server", args, temp.path());
    }

    zantest::TempMachineRoot temp;
    fs::path from = zantest::MakeBuildOutput(fs::path(temp.path()) / "buildout");
    fs::path dir = fs::path(temp.path()) / "srv";
};

TEST_F(Init, MakesEveryFileTheClientFetchesAndKeepsThePrivateOnesPrivate)
{
    const zantest::ProgramResult r = init();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // init prints the certsinfo value it set, and names each library it found no build of.
    EXPECT_NE(r.out.find("certsinfo=00=1:39=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not built, not served: ZANhp.dll\n"), std::string::npos) << r.out;

    // The packed files unpack to the very libraries they were made from.
    const std::pair<const char*, const char*> packed[] = {
        {"files/ZANcrypto10.dll.gz", "ZANcrypto10.dll"},
        {"files/ZANcrypt32.dll.gz", "ZANcrypt32.dll"},
        {"files/ZANcd.dll.gz", "modules/ZANcd.dll"},
        {"files/winscard.dll.gz", "modules/winscard.dll"},
    };
    for (const auto& [served, source] : packed) {
        const std::string original = zantest::ReadFile(from / source);
        ASSERT_FALSE(original.empty()) << source;
        EXPECT_EQ(zantest::Gunzip(zantest::ReadFile(dir / served)), original) << served;
        EXPECT_EQ(ModeOf(dir / served), 0644u) << served;
    }
    // A library that was not built gets no packed file at all.
    EXPECT_FALSE(fs::exists(dir / "files/ZANhp.dll.gz"));

    // Private halves: readable by the server's user alone.
    EXPECT_EQ(ModeOf(dir / "keys"), 0700u);
    for (const char* name : {"keys/plugin.key", "keys/bank39.key", "keys/PI2.priv", "keys/demo001.merchant",
                             "keys/demo004.merchant", "keys/demo004.wrapped"})
        EXPECT_EQ(ModeOf(dir / name), 0600u) << name;
    // Each certificate must belong to its own key, and the two certificates must differ.
    for (const char* name : {"plugin", "bank39"})
        EXPECT_TRUE(CertificateMatchesKey(zantest::ReadFile(dir / "cert" / (std::string(name) + ".cert")),
                                          zantest::ReadFile(dir / "keys" / (std::string(name) + ".key"))))
            << name;
    EXPECT_NE(zantest::ReadFile(dir / "cert/plugin.cert"), zantest::ReadFile(dir / "cert/bank39.cert"));

    // The special mode: the packed key is the pass-phrase protected private
    // key, and each merchant's packed file is its key sealed for it.
    const std::string pi2 = zantest::Gunzip(zantest::ReadFile(dir / "special/PI2.priv.gz"));
    EXPECT_EQ(pi2, zantest::ReadFile(dir / "keys/PI2.priv"));
    EXPECT_NE(pi2.find("ENCRYPTED"), std::string::npos);
    // For each sample merchant, the 16-byte key opened from its sealed file must equal the stored
    // key. Only demo001 and demo004 also have their modes checked above.
    for (const char* mid : {"demo001", "demo002", "demo003", "demo004"}) {
        const std::string wrapped = zantest::Gunzip(zantest::ReadFile(dir / "special" / (std::string(mid) + ".gz")));
        const std::string key = zantest::ReadFile(dir / "keys" / (std::string(mid) + ".merchant"));
        ASSERT_EQ(key.size(), 16u) << mid;
        EXPECT_EQ(Unseal(pi2, Base64Decode(wrapped)), key) << mid;
        EXPECT_EQ(wrapped.find_first_of("\n"), 64u) << mid << ": Base64 in lines of 64";
    }
    // A fresh folder starts every certificate at version 1, and services.ini holds arsdelay=1.
    EXPECT_EQ(zantest::ReadFile(dir / "files/ZANver41.tbl"), "[CERTIFICATE]\n00=1\n39=1\n");
    EXPECT_NE(zantest::ReadFile(dir / "services.ini").find("arsdelay=1\n"), std::string::npos);
    // No temporary file is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".gz."), std::string::npos) << entry.path();
}

TEST_F(Init, RefusesAnInitialisedFolderAndForceMakesItsKeysAnewKeepingTheSettings)
{
    ASSERT_EQ(init().status, 0);
    const std::string cert = zantest::ReadFile(dir / "cert/plugin.cert");
    const std::string merchants = "[shop9]\nname=Shop Nine\n";
    const std::string services = "[hp]\narsdelay=0\n";
    // Operator edits and a stray packed file, used to see what survives each kind of init.
    zantest::WriteFile(dir / "services.ini", services);
    zantest::WriteFile(dir / "merchants.ini", merchants);
    zantest::WriteFile(dir / "files/Stale.dll.gz", "old");

    const zantest::ProgramResult again = init();
    // Without --force, a second init exits with 2 and changes nothing: same certificate, stray
    // file kept.
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("already a server folder"), std::string::npos) << again.err;
    EXPECT_EQ(zantest::ReadFile(dir / "cert/plugin.cert"), cert);
    EXPECT_TRUE(fs::exists(dir / "files/Stale.dll.gz"));

    // With --force, keys and certificates are made anew while merchants.ini and services.ini stay.
    // The new merchant shop9 gets a 0600 key and a sealed file, and files/ is rebuilt, so the
    // stray file is gone and ZANcd.dll.gz is packed again.
    const zantest::ProgramResult forced = init({"--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(zantest::ReadFile(dir / "cert/plugin.cert"), cert);
    // A new certificate gets a new version, so that clients fetch it again.
    EXPECT_EQ(zantest::ReadFile(dir / "files/ZANver41.tbl"), "[CERTIFICATE]\n00=2\n39=2\n");
    EXPECT_NE(forced.out.find("certsinfo=00=2:39=2\n"), std::string::npos) << forced.out;
    EXPECT_EQ(zantest::ReadFile(dir / "merchants.ini"), merchants);
    EXPECT_EQ(zantest::ReadFile(dir / "services.ini"), services);
    EXPECT_EQ(ModeOf(dir / "keys/shop9.merchant"), 0600u);
    EXPECT_TRUE(fs::exists(dir / "special/shop9.gz"));
    EXPECT_FALSE(fs::exists(dir / "files/Stale.dll.gz"));
    EXPECT_TRUE(fs::exists(dir / "files/ZANcd.dll.gz"));
}

TEST_F(Init, WithoutTheToolkitInTheBuildOutputMakesNothing)
{
    // Without the toolkit, init exits with 1, names the file and the build folder, and does not
    // create dir.
    fs::remove(from / "ZANcrypto10.dll");
    const zantest::ProgramResult r = init();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no ZANcrypto10.dll in " + from.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(Init, KeepsTheSettingsAnOperatorWroteFirstAndStopsOnMerchantsItCannotServe)
{
    // Settings written before init are kept and the merchants come from that file: shop7 gets a
    // sealed file and the sample demo001 gets none.
    fs::create_directories(dir);
    zantest::WriteFile(dir / "services.ini", "[hp]\narsdelay=0\n");
    zantest::WriteFile(dir / "merchants.ini", "[shop7]\nname=Shop Seven\n");
    ASSERT_EQ(init().status, 0);
    EXPECT_EQ(zantest::ReadFile(dir / "services.ini"), "[hp]\narsdelay=0\n");
    EXPECT_EQ(zantest::ReadFile(dir / "merchants.ini"), "[shop7]\nname=Shop Seven\n");
    EXPECT_TRUE(fs::exists(dir / "special/shop7.gz"));
    EXPECT_FALSE(fs::exists(dir / "special/demo001.gz"));

    // A merchants file the server could not serve stops it before any key is made.
    const fs::path other = fs::path(temp.path()) / "other";
    fs::create_directories(other);
    // The information reply separates fields with '|', so a name holding '|' stops init with 1 and
    // the merchant's section named.
    zantest::WriteFile(other / "merchants.ini", "[m1]\nname=A|B\n");
    const zantest::ProgramResult r =
        zantest::RunProgram("zanpay-server", {"init", other.string(), "--from", from.string()}, temp.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("merchant [m1]"), std::string::npos) << r.err;
    // keys must exist, since fs::is_empty throws otherwise, yet hold nothing, and no certificate
    // is written: the check comes before any key is made.
    EXPECT_TRUE(fs::is_empty(other / "keys"));
    EXPECT_FALSE(fs::exists(other / "cert/plugin.cert"));
}

}  // namespace
