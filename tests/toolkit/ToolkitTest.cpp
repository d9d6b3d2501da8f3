// ZANcrypto10.dll's primitives against OpenSSL used directly, and the one
// Base64 reading rule every caller of the toolkit follows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Oracle.h"
#include "toolkit/ZANcrypto.h"

namespace {

// The buffer is filled with 0xff, so the NUL the check expects at out[n] can only have come from
// the encoder. The encoded size must leave room for it.
std::string encode(const std::string& bytes)
{
    std::string out(zc_base64_encoded_size(bytes.size()), '\xff');
    size_t n = zc_base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    EXPECT_LT(n, out.size());
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

// The decoded size is only an upper bound, hence the trim to n. A negative n means the text was
// refused, which becomes nullopt for the comparisons.
std::optional<std::string> decode(const std::string& text)
{
    std::string out(zc_base64_decoded_size(text.size()), '\0');
    long n = zc_base64_decode(text.data(), text.size(), reinterpret_cast<unsigned char*>(out.data()));
    if (n < 0)
        return std::nullopt;
    EXPECT_LE(static_cast<size_t>(n), out.size());
    return out.substr(0, static_cast<size_t>(n));
}

class ToolkitTest : public ::testing::Test {
protected:
    // Every test needs zc_setup to succeed first; an ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(zc_setup(), 1); }
};

TEST_F(ToolkitTest, Base64LinesOf64EachEndedByALineFeed)
{
    // 48 bytes fill exactly one 64-character line, so 47, 48 and 49 land on either side of the
    // first line feed. 0 to 3 cover the partial groups, and 96 is two full lines.
    for (size_t length : {0u, 1u, 2u, 3u, 47u, 48u, 49u, 96u, 100u, 3024u}) {
        SCOPED_TRACE(length);
        std::string bytes;
        for (size_t i = 0; i < length; ++i)
            bytes += static_cast<char>(i * 7 + 3);
        std::string text = encode(bytes);
        EXPECT_EQ(text, zantest::Base64(bytes));
        EXPECT_EQ(decode(text), bytes);
    }
    // Worked through: 3024 bytes are 1008 groups of 3, giving 4032 characters. That is 63 lines of
    // 64, and 63 line feeds bring it to 4095.
    EXPECT_EQ(encode(std::string(3024, 'a')).size(), 4095u) << "3,024 bytes fill 4,095 characters";
}

TEST_F(ToolkitTest, Base64ReadingRule)
{
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // Whole groups of four decode; a short tail group such as "ZA" or "YWJ" is dropped rather than
    // refused. A refused character anywhere makes the whole result nullopt.
    const Case cases[] = {
        {"", std::string()},
        {"YWJj", std::string("abc")},
        {"YWI=", std::string("ab")},
        {"YQ==", std::string("a")},
        {"YW Jj\r\n\t", std::string("abc")},          // blanks and line breaks are skipped
        {"YWJjZA", std::string("abc")},               // trailing incomplete group dropped
        {"YWJ", std::string()},
        {"YWJj-ZGVm", std::string("abc")},           // "-" ends the text
        {"YWJj!", std::nullopt},                      // foreign character
        {"YW!J", std::nullopt},
        {"YWJj\xc7\xd1", std::nullopt},               // bytes of 0x80 and above
        {"YQ==YWJj", std::nullopt},                   // data after the padding
        {"Y===", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode(c.text), c.bytes);
    }
    // Past a full line (64 characters) a foreign character still fails the whole text.
    EXPECT_EQ(decode(std::string(64, 'A') + "!AAA"), std::nullopt);
}

TEST_F(ToolkitTest, CiphersByName)
{
    // Lookup ignores case, as "seed-cbc" shows. An empty name and a null pointer both give null
    // instead of failing.
    for (const char* name : {"SEED-CBC", "RC4", "seed-cbc"})
        EXPECT_NE(zc_cipher_by_name(name), nullptr) << name;
    for (const char* name : {"NO-SUCH", ""})
        EXPECT_EQ(zc_cipher_by_name(name), nullptr) << name;
    EXPECT_EQ(zc_cipher_by_name(nullptr), nullptr);
    // SEED is a 16-byte block cipher; RC4 is a stream cipher, so its block size is 1.
    EXPECT_EQ(zc_cipher_block_size(zc_cipher_by_name("SEED-CBC")), 16);
    EXPECT_EQ(zc_cipher_block_size(zc_cipher_by_name("RC4")), 1);
}

TEST_F(ToolkitTest, CipherRefusesKeysLongerThanGiven)
{
    const unsigned char key[16] = {1}, iv[16] = {2};
    zc_cipher_ctx* ctx = zc_cipher_ctx_new();
    // AES-256 needs a 32-byte key, so 16 bytes are refused with 0. SEED with an 8-byte IV is
    // refused the same way, while RC4 takes no IV at all.
    EXPECT_EQ(zc_encrypt_init(ctx, zc_cipher_by_name("AES-256-CBC"), key, 16, iv, 16), 0);
    EXPECT_EQ(zc_encrypt_init(ctx, zc_cipher_by_name("SEED-CBC"), key, 16, iv, 8), 0);
    EXPECT_EQ(zc_encrypt_init(ctx, zc_cipher_by_name("SEED-CBC"), key, 16, iv, 16), 1);
    EXPECT_EQ(zc_encrypt_init(ctx, zc_cipher_by_name("RC4"), key, 16, nullptr, 0), 1);
    zc_cipher_ctx_free(ctx);
}

TEST_F(ToolkitTest, SeedCbcAgainstOpenSsl)
{
    // 17 bytes of plain text are one past a block, so padding makes two SEED blocks, 32 bytes. The
    // output buffer holds plain.size() + 32.
    const std::string key = "0123456789abcdef", iv = "GLASSFERN KITE..", plain = "seventeen bytes!!";
    zc_cipher_ctx* ctx = zc_cipher_ctx_new();
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    ASSERT_EQ(zc_encrypt_init(ctx, zc_cipher_by_name("SEED-CBC"), k, 16, v, 16), 1);
    std::vector<unsigned char> out(plain.size() + 32);
    int n = 0, m = 0;
    ASSERT_EQ(zc_encrypt_update(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())), 1);
    ASSERT_EQ(zc_encrypt_final(ctx, out.data() + n, &m), 1);
    // The sealed text is what update wrote (n) followed by what final wrote after it (m).
    std::string sealed(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n + m));
    EXPECT_EQ(sealed, zantest::SeedCbcEncrypt(key, iv, plain));

    // A wrong key fails the padding check of the finish step.
    const std::string wrong = "fedcba9876543210";
    // The same context is reused after encrypting; the decrypt init sets it up afresh.
    ASSERT_EQ(zc_decrypt_init(ctx, zc_cipher_by_name("SEED-CBC"), reinterpret_cast<const unsigned char*>(wrong.data()),
                              16, v, 16), 1);
    ASSERT_EQ(zc_decrypt_update(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(sealed.data()),
                                static_cast<int>(sealed.size())), 1);
    EXPECT_EQ(zc_decrypt_final(ctx, out.data() + n, &m), 0);
    zc_cipher_ctx_free(ctx);
}

TEST_F(ToolkitTest, RsaWithCertificatesAndKeys)
{
    zantest::TestKey key;
    std::string pem = key.CertificatePem();
    zc_certificate* cert = zc_read_certificate(pem.data(), pem.size());
    ASSERT_NE(cert, nullptr);
    EXPECT_NE(zc_certificate_name_hash(cert), 0ul);
    zc_rsa* pub = zc_certificate_public_key(cert);
    ASSERT_NE(pub, nullptr);
    // 128 bytes is the modulus size of the test key, and every sealed block is that long.
    EXPECT_EQ(zc_rsa_size(pub), 128);
    const unsigned char secret[16] = {'s', 'e', 's', 's', 'i', 'o', 'n'};
    std::vector<unsigned char> sealed(128);
    ASSERT_EQ(zc_rsa_public_encrypt(16, secret, sealed.data(), pub, ZC_PKCS1_PADDING), 128);
    // Any padding code other than ZC_PKCS1_PADDING is refused with -1 rather than used.
    EXPECT_EQ(zc_rsa_public_encrypt(16, secret, sealed.data(), pub, 4), -1) << "only PKCS #1 v1.5";
    EXPECT_EQ(key.PrivateDecrypt(std::string(sealed.begin(), sealed.end())),
              std::string(reinterpret_cast<const char*>(secret), 16));
    zc_free_rsa(pub);
    zc_free_certificate(cert);

    std::string ec = zantest::EcCertificatePem();
    zc_certificate* ecCert = zc_read_certificate(ec.data(), ec.size());
    ASSERT_NE(ecCert, nullptr);
    // The EC certificate itself reads fine; only the RSA key extraction fails.
    EXPECT_EQ(zc_certificate_public_key(ecCert), nullptr) << "not an RSA key";
    zc_free_certificate(ecCert);
    EXPECT_EQ(zc_read_certificate("junk", 4), nullptr);
}

TEST_F(ToolkitTest, PrivateKeyWithPassPhrase)
{
    zantest::TestKey key;
    std::string pem = key.PrivateKeyPem("7350");
    auto read = [&](const char* phrase) {
        // The PEM is read through a memory stream, since zc_read_private_key takes a FILE*.
        FILE* f = fmemopen(pem.data(), pem.size(), "r");
        zc_rsa* k = zc_read_private_key(
            f,
            [](char* buf, int size, int, void* u) {
                std::string p = static_cast<const char*>(u);
                int n = std::min(size, static_cast<int>(p.size()));
                p.copy(buf, static_cast<size_t>(n));
                return n;
            },
            const_cast<char*>(phrase));
        fclose(f);
        return k;
    };
    // A wrong pass phrase yields null rather than a key.
    EXPECT_EQ(read("0000"), nullptr);
    zc_rsa* priv = read("7350");
    ASSERT_NE(priv, nullptr);
    std::string sealed = key.PublicEncrypt("merchant-key-16b");
    std::vector<unsigned char> out(static_cast<size_t>(zc_rsa_size(priv)));
    int n = zc_rsa_private_decrypt(static_cast<int>(sealed.size()), reinterpret_cast<const unsigned char*>(sealed.data()),
                                   out.data(), priv, ZC_PKCS1_PADDING);
    // PKCS #1 padding is stripped, leaving exactly the 16 bytes that were sealed.
    ASSERT_EQ(n, 16);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 16), "merchant-key-16b");

    zantest::TestKey other;
    std::string foreign = other.PublicEncrypt("merchant-key-16b");
    EXPECT_EQ(zc_rsa_private_decrypt(static_cast<int>(foreign.size()),
                                     reinterpret_cast<const unsigned char*>(foreign.data()), out.data(), priv,
                                     ZC_PKCS1_PADDING), -1)
        << "a block for another key is a failure, not random bytes";
    zc_free_rsa(priv);
}

TEST_F(ToolkitTest, RandomBytesDiffer)
{
    unsigned char a[40] = {}, b[40] = {};
    ASSERT_EQ(zc_random_bytes(a, 40), 1);
    ASSERT_EQ(zc_random_bytes(b, 40), 1);
    // Two 40-byte draws matching by chance is negligible, so equal output means the generator is
    // not producing fresh bytes.
    EXPECT_NE(std::string(a, a + 40), std::string(b, b + 40));
}

}  // namespace
