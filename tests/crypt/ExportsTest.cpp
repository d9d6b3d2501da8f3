// ZANcipher and ZANdecrypt as the method modules call them, LoadDLL2 as
// ZANmain calls it.

#include <filesystem>

#include "CryptLibrary.h"

namespace zantest {
namespace {

namespace fs = std::filesystem;

// Drives the crypt library's ZANcipher, ZANdecrypt and LoadDLL2 exports, each through a fresh
// load, and checks what they return against the OpenSSL oracle instead of against the library
// itself. ZANcipher seals a new 16-byte session key under the certificate picked by
// certificateChoice and encrypts with it, or decrypts with a session key handed back to it.
// ZANdecrypt takes the key as Base64 text instead. Both IVs are 16 bytes, one SEED block:
// kDecryptIv is the one ZANdecrypt uses and kContextIv the one ZANcipher uses, as the tests show.
const std::string kDecryptIv = "COPPER LANTERN..";
const std::string kContextIv = "GLASSFERN KITE..";

class ExportsTest : public CryptLibraryTest {
protected:
    int Cipher(CipherRequest& request) const
    {
        fx::Library library = Load();
        return library.Function<zan::ZANcipherFn>("ZANcipher")(&request);
    }
    int Decrypt(const std::string& cipherText, CString& out, const std::string& keyText, const char* cipher) const
    {
        fx::Library library = Load();
        return library.Function<zan::ZANdecryptFn>("ZANdecrypt")(cipherText, &out, keyText, cipher);
    }
    void InstallCertificate(const char* name, const TestKey& key)
    {
        fs::create_directories(CertDirectory());
        WriteFile(CertDirectory() + "/" + name, key.CertificatePem());
    }
    // The session key is the first 16 bytes of the key buffer; the byte after them must be zero.
    static std::string Key(const CipherRequest& r) { return std::string(reinterpret_cast<const char*>(r.sessionKey.bytes), 16); }
};

TEST_F(ExportsTest, CipherEncryptsUnderANewKeyAndDecryptsWithIt)
{
    TestKey plugin, tax;
    InstallCertificate("plugin.cert", plugin);
    InstallCertificate("taxcert.pem", tax);
    struct Case {
        int choice;
        const TestKey* key;
        const char* cipher;
    };
    // Choices 0 and 2 seal under plugin.cert and choice 1 under taxcert.pem.
    const Case cases[] = {{0, &plugin, "SEED-CBC"}, {2, &plugin, "RC4"}, {1, &tax, "SEED-CBC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        CipherRequest enc{};
        enc.mode = 1;
        enc.certificateChoice = c.choice;
        enc.cipherName = c.cipher;
        enc.input = "amount=1000&card=4111";
        ASSERT_EQ(Cipher(enc), 1);
        // encryptedKey is the Base64 RSA-sealed key, and the private key must open it to exactly
        // the 16 bytes left in sessionKey.
        auto sealedKey = FromBase64(enc.encryptedKey.view());
        ASSERT_TRUE(sealedKey);
        EXPECT_EQ(c.key->PrivateDecrypt(*sealedKey), Key(enc));
        EXPECT_EQ(enc.sessionKey.bytes[16], 0);
        auto sealed = FromBase64(enc.output.view());
        ASSERT_TRUE(sealed);
        // value_or turns a failed SEED decryption into a mismatch below instead of a throw.
        std::string plain = std::string(c.cipher) == "RC4" ? Rc4(Key(enc), *sealed)
                                                           : SeedCbcDecrypt(Key(enc), kContextIv, *sealed).value_or("?");
        EXPECT_EQ(plain, enc.input);

        // Decryption is handed the session key back and must seal no new key, so encryptedKey
        // stays empty.
        CipherRequest dec{};
        dec.mode = 0;
        dec.certificateChoice = c.choice;
        dec.cipherName = c.cipher;
        dec.input = enc.output.c_str();
        dec.sessionKey = enc.sessionKey;
        ASSERT_EQ(Cipher(dec), 1);
        EXPECT_EQ(dec.output.str(), enc.input);
        EXPECT_TRUE(dec.encryptedKey.IsEmpty());
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ExportsTest, CipherNeedsTheCertificateFileEvenToDecrypt)
{
    // With no certificate installed, both directions return 0, keep the output and show one box;
    // forgetBoxes drops the first mode's box before the second.
    for (int mode : {1, 0}) {
        boxes.forgetBoxes();
        CipherRequest r{};
        r.mode = mode;
        r.cipherName = "SEED-CBC";
        r.input = "x";
        r.output = "untouched";
        EXPECT_EQ(Cipher(r), 0);
        EXPECT_EQ(r.output.str(), "untouched");
        EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{"인증서 파일을 찾을 수 없습니다."});
    }
}

TEST_F(ExportsTest, CipherFailures)
{
    TestKey plugin;
    InstallCertificate("plugin.cert", plugin);
    CipherRequest unknown{};
    unknown.mode = 1;
    unknown.cipherName = "NO-SUCH";
    unknown.input = "x";
    // An unknown cipher name still returns 1 and seals a key, but produces no output.
    EXPECT_EQ(Cipher(unknown), 1);
    EXPECT_TRUE(unknown.output.IsEmpty());
    EXPECT_FALSE(unknown.encryptedKey.IsEmpty());

    CipherRequest wrongKey{};
    wrongKey.mode = 0;
    wrongKey.cipherName = "SEED-CBC";
    wrongKey.input = "AAAAAAAAAAAAAAAAAAAAAA==\n";
    wrongKey.output = "old";
    // No session key is set, so the text does not open, yet the call returns 1.
    EXPECT_EQ(Cipher(wrongKey), 1);
    EXPECT_TRUE(wrongKey.output.IsEmpty()) << "an empty output is the only sign of a failed decryption";

    CipherRequest noInput{};
    noInput.mode = 1;
    noInput.cipherName = "SEED-CBC";
    EXPECT_EQ(Cipher(noInput), 1);
    // 25 fits one padded 16-byte block written as 24 Base64 characters and a newline.
    EXPECT_EQ(noInput.output.GetLength(), 25);

    EXPECT_EQ(Load().Function<zan::ZANcipherFn>("ZANcipher")(nullptr), 0);

    // A certificate file that is not PEM fails with 0 before any key is sealed.
    WriteFile(CertDirectory() + "/plugin.cert", "garbage");
    CipherRequest badCert{};
    badCert.mode = 1;
    badCert.cipherName = "RC4";
    badCert.input = "x";
    EXPECT_EQ(Cipher(badCert), 0);
    EXPECT_TRUE(badCert.encryptedKey.IsEmpty());
}

TEST_F(ExportsTest, DecryptWithAKeyText)
{
    const std::string key = "K3y-of-16-bytes!";
    const std::string plain = "result=0000&msg=승인";
    CString out;
    // The key text is the Base64 of the raw key; out is reused, so the second call must overwrite
    // the first result.
    ASSERT_EQ(Decrypt(Base64(SeedCbcEncrypt(key, kDecryptIv, plain)), out, Base64(key), "SEED-CBC"), 1);
    EXPECT_EQ(out.str(), plain);
    ASSERT_EQ(Decrypt(Base64(Rc4(key, plain)), out, Base64(key), "RC4"), 1);
    EXPECT_EQ(out.str(), plain);
}

TEST_F(ExportsTest, DecryptFailuresLeaveTheOutputAlone)
{
    const std::string key = "K3y-of-16-bytes!";
    const std::string sealed = Base64(SeedCbcEncrypt(key, kDecryptIv, "payload"));
    struct Case {
        const char* what;
        std::string cipherText, keyText;
        const char* cipher;
    };
    const Case cases[] = {
        {"key of 17 bytes", sealed, Base64(key + "x"), "SEED-CBC"},
        {"key of 15 bytes", sealed, Base64(key.substr(0, 15)), "SEED-CBC"},
        {"key text not Base64", sealed, "K3y!of#16", "SEED-CBC"},
        {"unknown cipher", sealed, Base64(key), "NO-SUCH"},
        {"wrong key", sealed, Base64("another-16-bytes"), "SEED-CBC"},
        {"cipher text not Base64", "@@@@", Base64(key), "SEED-CBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString out = "untouched";
        // Every failure returns -1, where ZANcipher would give 0 or 1, and only a key of exactly
        // 16 bytes is accepted.
        EXPECT_EQ(Decrypt(c.cipherText, out, c.keyText, c.cipher), -1);
        EXPECT_EQ(out.str(), "untouched");
    }
}

TEST_F(ExportsTest, WalletCodesOtherThanTwoAndThreeDoNothing)
{
    auto s = NewSession();
    BuyerInfo buyer{};
    fx::Library library = Load();
    auto loadDll2 = library.Function<zan::LoadDLL2Fn>("LoadDLL2");
    for (int code : {0, 1, 4, -7})
        EXPECT_EQ(loadDll2(s.get(), &buyer, code), 1) << code;
    EXPECT_TRUE(boxes.boxes().empty());
    // None of these codes creates the VELMOR directory.
    EXPECT_FALSE(fs::exists(root.windows() + "/Application Data/VELMOR"));
}

}  // namespace
}  // namespace zantest
