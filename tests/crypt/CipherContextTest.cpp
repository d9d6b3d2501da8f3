// The session key, text encryption and key texts, checked against OpenSSL
// directly as the payment server would decrypt them.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Oracle.h"
#include "TempMachineRoot.h"
#include "UiObserver.h"
#include "crypt/cipher/CipherContext.h"
#include "crypt/cipher/KeyText.h"
#include "crypt/cipher/CipherTexts.h"
#include "crypt/cipher/Toolkit.h"

using namespace zan::crypt::cipher;

namespace {

const std::string kIv = "GLASSFERN KITE..";

std::string keyOf(const CipherContext& context)
{
    SessionKeyRecord record = context.ExportKey();
    return std::string(reinterpret_cast<const char*>(record.bytes), 16);
}

CipherContext contextWithKey(const std::string& key16)
{
    CipherContext context;
    SessionKeyRecord record{};
    std::copy(key16.begin(), key16.end(), record.bytes);
    context.ImportKey(record);
    return context;
}

std::string writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class CipherContextTest : public ::testing::Test {
protected:
    void SetUp() override { zc_setup(); }
    zantest::UiObserver boxes;
};

TEST_F(CipherContextTest, EncryptTextMatchesTheServersDecryption)
{
    const std::string key = "0123456789abcdef";
    CipherContext context = contextWithKey(key);
    const std::string samples[] = {"a", "price=1000&goodname=책", std::string(100, 'x'), std::string(16, 'k')};
    for (const std::string& plain : samples) {
        SCOPED_TRACE(plain);
        CString seed = context.EncryptText("SEED-CBC", plain);
        auto sealed = zantest::FromBase64(seed.view());
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->size(), (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(zantest::SeedCbcDecrypt(key, kIv, *sealed), plain);
        EXPECT_EQ(seed.str(), zantest::Base64(*sealed)) << "lines of 64, each ended by a line feed";
        EXPECT_EQ(context.DecryptText("SEED-CBC", seed).str(), plain);

        CString rc4 = context.EncryptText("RC4", plain);
        auto rc4Sealed = zantest::FromBase64(rc4.view());
        ASSERT_TRUE(rc4Sealed);
        EXPECT_EQ(zantest::Rc4(key, *rc4Sealed), plain);
        EXPECT_EQ(context.DecryptText("RC4", rc4).str(), plain);
    }
}

TEST_F(CipherContextTest, EmptyPlaintext)
{
    CipherContext context = contextWithKey("0123456789abcdef");
    CString seed = context.EncryptText("SEED-CBC", "");
    EXPECT_EQ(seed.GetLength(), 25);  // one block: 24 characters and a line feed
    EXPECT_EQ(seed[24], '\n');
    EXPECT_TRUE(context.DecryptText("SEED-CBC", seed).IsEmpty());
    EXPECT_TRUE(context.EncryptText("RC4", "").IsEmpty());
}

TEST_F(CipherContextTest, UnknownOrUnfitCipherGivesEmptyText)
{
    CipherContext context = contextWithKey("0123456789abcdef");
    for (const char* name : {"NO-SUCH-CIPHER", "", "AES-256-CBC"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(context.EncryptText(name, "data").IsEmpty());
        EXPECT_TRUE(context.DecryptText(name, "ZGF0YQ==\n").IsEmpty());
    }
}

TEST_F(CipherContextTest, WrongKey)
{
    CipherContext right = contextWithKey("0123456789abcdef");
    CipherContext wrong = contextWithKey("fedcba9876543210");
    const CString plain = "rbankcode=43&account=1234567890";
    EXPECT_TRUE(wrong.DecryptText("SEED-CBC", right.EncryptText("SEED-CBC", plain)).IsEmpty());
    CString garbage = wrong.DecryptText("RC4", right.EncryptText("RC4", plain));
    EXPECT_NE(garbage.str(), plain.str());
    EXPECT_LE(garbage.GetLength(), plain.GetLength());
}

TEST_F(CipherContextTest, DecryptTextRejectsTextThatIsNotBase64)
{
    CipherContext context = contextWithKey("0123456789abcdef");
    EXPECT_TRUE(context.DecryptText("RC4", "!!!!").IsEmpty());
}

TEST_F(CipherContextTest, GenerateSessionKeyUnderTheCertificate)
{
    zantest::TestKey server;
    CipherContext context;
    ASSERT_TRUE(context.GenerateSessionKey(server.CertificatePem()));
    auto sealed = zantest::FromBase64(context.EncryptedKeyText().view());
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), 128u);
    EXPECT_EQ(server.PrivateDecrypt(*sealed), keyOf(context));
    EXPECT_EQ(context.ExportKey().bytes[16], 0);
    EXPECT_TRUE(boxes.boxes().empty());

    CipherContext other;
    ASSERT_TRUE(other.GenerateSessionKey(server.CertificatePem()));
    EXPECT_NE(keyOf(other), keyOf(context)) << "a fresh key every time";
}

TEST_F(CipherContextTest, FirstOfTwoCertificatesIsUsed)
{
    zantest::TestKey first, second;
    CipherContext context;
    ASSERT_TRUE(context.GenerateSessionKey(first.CertificatePem() + second.CertificatePem()));
    auto sealed = zantest::FromBase64(context.EncryptedKeyText().view());
    EXPECT_EQ(first.PrivateDecrypt(*sealed), keyOf(context));
}

TEST_F(CipherContextTest, BadCertificatesShowTheirMessage)
{
    struct Case {
        const char* what;
        std::string pem;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", messages::kInvalidCertificate},
        {"not PEM", "hello", messages::kInvalidCertificate},
        {"broken PEM", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", messages::kInvalidCertificate},
        {"not RSA", zantest::EcCertificatePem(), messages::kNoPublicKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.forgetBoxes();
        CipherContext context;
        EXPECT_FALSE(context.GenerateSessionKey(c.pem));
        EXPECT_TRUE(context.EncryptedKeyText().IsEmpty());
        EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{c.message});
    }
}

TEST_F(CipherContextTest, UnwrapSpecialKey)
{
    zantest::TempMachineRoot root;
    zantest::TestKey special, other;
    std::string keyPath = writeFile(root.path() + "/PI2.priv", special.PrivateKeyPem("7350"));
    const std::string merchantKey = "MERCHANTKEY-0001";

    CipherContext context;
    ASSERT_TRUE(context.UnwrapSpecialKey(keyPath.c_str(), "7350", CString(zantest::Base64(special.PublicEncrypt(merchantKey)))));
    EXPECT_EQ(keyOf(context), merchantKey);
    EXPECT_EQ(context.ExportKey().bytes[16], 0);
    EXPECT_EQ(context.EncryptedKeyText().str(), "U1JDPVBJJkFHPVJDNDo=\n");
    EXPECT_TRUE(boxes.boxes().empty());

    // A shorter key leaves zeros behind it, whatever the buffer held.
    CipherContext shorter;
    ASSERT_TRUE(shorter.UnwrapSpecialKey(keyPath.c_str(), "7350", CString(zantest::Base64(special.PublicEncrypt("abc")))));
    EXPECT_EQ(keyOf(shorter), std::string("abc") + std::string(13, '\0'));

    // Wrapped for another key: fails without a message.
    CipherContext foreign;
    EXPECT_FALSE(foreign.UnwrapSpecialKey(keyPath.c_str(), "7350", CString(zantest::Base64(other.PublicEncrypt(merchantKey)))));
    EXPECT_FALSE(foreign.UnwrapSpecialKey(keyPath.c_str(), "7350", "not base64!"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CipherContextTest, UnwrapSpecialKeyWithoutAUsableKeyFile)
{
    zantest::TempMachineRoot root;
    zantest::TestKey special;
    std::string wrongPhrase = writeFile(root.path() + "/other.priv", special.PrivateKeyPem("9999"));
    std::string notAKey = writeFile(root.path() + "/junk.priv", "-----BEGIN RSA PRIVATE KEY-----\nAAAA\n");
    CString wrapped(zantest::Base64(special.PublicEncrypt("MERCHANTKEY-0001")));

    struct Case {
        std::string path;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {root.path() + "/missing.priv", {messages::kPrivateKeyMissing, messages::kRsaIsNull}},
        {wrongPhrase, {messages::kWrongPassPhrase, messages::kRsaIsNull}},
        {notAKey, {messages::kWrongPassPhrase, messages::kRsaIsNull}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.forgetBoxes();
        CipherContext context;
        EXPECT_FALSE(context.UnwrapSpecialKey(c.path.c_str(), "7350", wrapped));
        EXPECT_EQ(boxes.boxTexts(), c.messages);
    }
    boxes.forgetBoxes();
    CipherContext context;
    context.UnwrapSpecialKey((root.path() + "/missing.priv").c_str(), "7350", wrapped);
    EXPECT_EQ(boxes.boxes().at(0).style & fx::MB_ICONMASK, fx::MB_ICONQUESTION);
}

TEST_F(CipherContextTest, KeyTexts)
{
    CString keyText;
    ASSERT_EQ(NewKeyText(keyText), 1);
    EXPECT_EQ(keyText.GetLength(), 25);
    EXPECT_EQ(keyText[24], '\n');

    CipherContext context;
    ASSERT_TRUE(context.ImportKeyText(keyText));
    SessionKeyRecord record = context.ExportKey();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes), 17), zantest::FromBase64(keyText.view()));

    CString sealed, plain;
    ASSERT_EQ(EncryptWithKeyText(keyText, "ZANvel_40secret", sealed), 1);
    auto bytes = zantest::FromBase64(sealed.view());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(zantest::SeedCbcDecrypt(zantest::FromBase64(keyText.view())->substr(0, 16), kIv, *bytes),
              "ZANvel_40secret");
    ASSERT_EQ(DecryptWithKeyText(keyText, sealed, plain), 1);
    EXPECT_EQ(plain.str(), "ZANvel_40secret");

    CString other;
    NewKeyText(other);
    // Under another key the padding check fails (or, about once in 256 keys,
    // passes on garbage): never the secret.
    ASSERT_EQ(DecryptWithKeyText(other, sealed, plain), 1);
    EXPECT_NE(plain.str(), "ZANvel_40secret") << "another key does not open it";
}

TEST_F(CipherContextTest, KeyTextEdgeCases)
{
    CString out = "untouched";
    EXPECT_EQ(EncryptWithKeyText("", "x", out), 0);
    EXPECT_EQ(DecryptWithKeyText("", "x", out), 0);
    EXPECT_EQ(out.str(), "untouched");

    // A Wallet Password used as a key text: its complete groups are the key,
    // a trailing incomplete group is dropped.
    CString sealed, plain;
    EncryptWithKeyText("pass1234x", "hello", sealed);
    ASSERT_FALSE(sealed.IsEmpty());
    DecryptWithKeyText("pass1234y", sealed, plain);
    EXPECT_EQ(plain.str(), "hello");
    DecryptWithKeyText("word1234x", sealed, plain);
    EXPECT_TRUE(plain.IsEmpty()) << "the complete groups are the key";

    // A character outside the alphabet gives no key at all, never the zero
    // key that every such password would share.
    for (const char* password : {"pass!word", "비밀번호1234"}) {
        SCOPED_TRACE(password);
        out = "untouched";
        EXPECT_EQ(EncryptWithKeyText(password, "hello", out), 1);
        EXPECT_TRUE(out.IsEmpty());
    }
    CString zeroKeySealed;
    EncryptWithKeyText("AAAAAAAAAAAAAAAAAAAAAAAA", "hello", zeroKeySealed);
    EXPECT_EQ(DecryptWithKeyText("pass!word", zeroKeySealed, plain), 1);
    EXPECT_TRUE(plain.IsEmpty());
}

}  // namespace
