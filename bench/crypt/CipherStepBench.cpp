// The cipher step of a "Card" payment with "noconfirm" under a 2048-bit
// certificate, through ZANcrypt32's LoadDLL, against the raw OpenSSL work it
// cannot avoid: PEM read, RSA encryption of the key, RC4 of the data, Base64.
// And the cipher step of a multiple payment of 10 and 100 items, as the
// payment window walks the items (each item's price and mid into the
// session, the step, its session key and message back into the item),
// against as many single steps: the run ends with the ratios, each side
// measured beside its peer round after round.

#include <benchmark/benchmark.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fx/Library.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace {

namespace fs = std::filesystem;

// The plaintext of every step, set into session.encrypted before each LoadDLL call and also
// RC4-sealed by BM_RawOpenSslWork, so both sides cipher the same bytes; at under 200 bytes it fits
// the 512-byte buffers there.
const std::string kCardData =
    "cardnumber=4111111111111111&cardexpy=29&cardexpm=12&cardquota=00&price=15000&buyername=tester"
    "&goodname=book&buyeremail=tester@example.com&quotainterest=0";

// Builds a self-signed certificate for the given key (serial 1, subject and issuer both CN=bench,
// valid from now for 365 days, signed with SHA-256) and returns it as PEM text copied out of a
// memory BIO.
std::string certificatePem(EVP_PKEY* key)
{
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("bench"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509_sign(cert.get(), key, EVP_sha256());
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert.get());
    char* data = nullptr;
    long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

// A machine root with the library, the toolkit and a current certificate.
class Machine {
public:
    // mkdtemp replaces the XXXXXX in place, which is why the pattern's own buffer is passed;
    // ZANVEL_ROOT is set before the library is loaded below.
    Machine()
    {
        std::string pattern = (fs::temp_directory_path() / "zanbench.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("temporary root");
        m_root = pattern;
        setenv("ZANVEL_ROOT", m_root.c_str(), 1);
        fs::path system32 = fs::path(m_root) / "windows/system32";
        fs::create_directories(system32);
        // The two libraries are copied from the directory of the running benchmark binary into the
        // root's system32.
        fs::path out = fs::read_symlink("/proc/self/exe").parent_path();
        for (const char* lib : {zan::kCryptLibrary, zan::kToolkitLibrary})
            fs::copy_file(out / lib, system32 / lib, fs::copy_options::overwrite_existing);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
        pem = certificatePem(key.get());
        fs::path certs = fs::path(m_root) / "windows/Application Data/Tovrand/KeyContainer/ZANvelCert";
        fs::create_directories(certs);
        // The certificate goes where the step looks for plugin.cert, and the version table lists
        // certificate 00=1, the same text cardSession puts in certsInfo.
        std::ofstream(certs / "plugin.cert") << pem;
        std::ofstream(system32 / zan::kVersionTable) << "[CERTIFICATE]\n00=1\n";
        library = fx::Library::Load((system32 / zan::kCryptLibrary).c_str());
        loadDll = library.Function<zan::LoadDLLFn>("LoadDLL");
        // A missing LoadDLL export aborts construction, with the library's name as the message.
        if (!loadDll)
            throw std::runtime_error(zan::kCryptLibrary);
    }
    // The library is released before its root is removed; removal errors are ignored.
    ~Machine()
    {
        library.Release();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    std::string pem;
    fx::Library library;
    zan::LoadDLLFn loadDll = nullptr;

private:
    std::string m_root;
};

Machine& machine()
{
    // Built on the first call, once, and shared by every benchmark and by printRatios; the first
    // benchmark iteration that reaches it pays for the key generation and the copies.
    static Machine m;
    return m;
}

// Card with noconfirm: in the LoadDLL shown in crypt/Exports.cpp this makes runCipherStep return 1
// right after building the message, without loading the window part.
std::unique_ptr<PaySession> cardSession()
{
    auto session = std::make_unique<PaySession>();
    session->payMethod = "Card";
    session->reqSign = "noconfirm";
    session->certsInfo = "00=1";
    return session;
}

// The cipher step of one single payment.
bool singleStep(PaySession& session)
{
    // LoadDLL ignores both window arguments and the merchant; it only runs when step is 1 and the
    // session is non-null.
    MerchantInfo merchant{};
    // The step replaces session.encrypted with its message, so the plaintext is set again before
    // every call.
    session.encrypted = kCardData.c_str();
    return machine().loadDll(nullptr, nullptr, &session, &merchant, 1) == 1;
}

std::vector<LoopPayItem> payItems(size_t count)
{
    // Items are numbered from 1: the third item gets index 3, mid "shop3" and price "3000".
    std::vector<LoopPayItem> items(count);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].index = int32_t(i + 1);
        items[i].mid = ("shop" + std::to_string(i + 1)).c_str();
        items[i].price = std::to_string(1000 * (i + 1)).c_str();
    }
    return items;
}

// The cipher step of a multiple payment, item by item as the payment window
// runs it: the item's price and mid into the session, the step, the session
// key and the message back into the item.
bool multipleStep(PaySession& session, std::vector<LoopPayItem>& items)
{
    MerchantInfo merchant{};
    for (LoopPayItem& item : items) {
        // Each item's own price and mid must be in the session before its step, as the payment
        // window does it.
        session.price = item.price;
        session.mid = item.mid;
        session.encrypted = kCardData.c_str();
        // The first failing item ends the walk; later items keep their previous key and message.
        if (machine().loadDll(nullptr, nullptr, &session, &merchant, 1) != 1)
            return false;
        item.sessionKey = session.sessionKey;
        item.encrypted = session.encrypted;
    }
    return true;
}

// One session is reused by every iteration; only the step is timed.
void BM_CipherStep(benchmark::State& state)
{
    auto session = cardSession();
    for (auto _ : state)
        if (!singleStep(*session))
            state.SkipWithError("the cipher step failed");
}
BENCHMARK(BM_CipherStep)->Unit(benchmark::kMicrosecond);

void BM_RawOpenSslWork(benchmark::State& state)
{
    const std::string& pem = machine().pem;
    // Static, so each provider is loaded once per process; RC4 comes from the legacy provider, and
    // the default one is loaded too because an explicit provider load stops OpenSSL from loading
    // the default on its own.
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    benchmark::DoNotOptimize(legacy);
    benchmark::DoNotOptimize(standard);
    // The RC4 cipher is fetched once, outside the timed loop.
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> rc4(EVP_CIPHER_fetch(nullptr, "RC4", nullptr),
                                                                EVP_CIPHER_free);
    for (auto _ : state) {
        // The PEM is parsed afresh each iteration, as the step reads its certificate each time.
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                      BIO_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                         X509_free);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pub(X509_get_pubkey(cert.get()), EVP_PKEY_free);
        // A 2048-bit key turns the 16-byte session key into a 256-byte PKCS#1 block, well within
        // sealedKey.
        unsigned char key[16];
        RAND_bytes(key, sizeof key);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> pctx(EVP_PKEY_CTX_new(pub.get(), nullptr),
                                                                         EVP_PKEY_CTX_free);
        EVP_PKEY_encrypt_init(pctx.get());
        EVP_PKEY_CTX_set_rsa_padding(pctx.get(), RSA_PKCS1_PADDING);
        unsigned char sealedKey[512];
        size_t sealedLength = sizeof sealedKey;
        EVP_PKEY_encrypt(pctx.get(), sealedKey, &sealedLength, key, sizeof key);

        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        // RC4 is a stream cipher, so it takes no IV and sealed ends up as long as kCardData.
        EVP_EncryptInit_ex2(ctx.get(), rc4.get(), key, nullptr, nullptr);
        unsigned char sealed[512];
        int n = 0, f = 0;
        EVP_EncryptUpdate(ctx.get(), sealed, &n, reinterpret_cast<const unsigned char*>(kCardData.data()),
                          static_cast<int>(kCardData.size()));
        EVP_EncryptFinal_ex(ctx.get(), sealed + n, &f);

        // EVP_EncodeBlock writes 4 characters per 3 bytes plus a NUL: 256 bytes give 344 + 1,
        // within the 1024-byte buffer.
        unsigned char text[1024];
        benchmark::DoNotOptimize(EVP_EncodeBlock(text, sealedKey, static_cast<int>(sealedLength)));
        benchmark::DoNotOptimize(EVP_EncodeBlock(text, sealed, n + f));
    }
}
BENCHMARK(BM_RawOpenSslWork)->Unit(benchmark::kMicrosecond);

void BM_MultiplePayment(benchmark::State& state)
{
    auto session = cardSession();
    // The item count is the benchmark argument, 10 or 100.
    auto items = payItems(size_t(state.range(0)));
    for (auto _ : state)
        if (!multipleStep(*session, items))
            state.SkipWithError("the cipher step failed");
}
BENCHMARK(BM_MultiplePayment)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the upper middle value for an even count (four values give index 2); with 15 rounds it is
// the 8th of 15.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The ratios, each side measured right beside its peer, round after round,
// so that a busy machine weighs on both alike.
void printRatios(int rounds)
{
    // All three sides share one session and reuse their item vectors every round.
    auto session = cardSession();
    auto hundred = payItems(100);
    auto ten = payItems(10);
    std::vector<double> againstSingles, againstTens;
    bool ok = true;
    // Each round times 100 single steps, one 100-item payment and ten 10-item payments back to
    // back; for example 0.50 s of singles and 0.55 s for the multiple give a ratio of 1.10.
    for (int round = 0; round < rounds; ++round) {
        const double singles = secondsOf([&] {
            for (int i = 0; i < 100; ++i)
                ok &= singleStep(*session);
        });
        const double multiple = secondsOf([&] { ok &= multipleStep(*session, hundred); });
        const double tens = secondsOf([&] {
            for (int i = 0; i < 10; ++i)
                ok &= multipleStep(*session, ten);
        });
        againstSingles.push_back(multiple / singles);
        againstTens.push_back(multiple / tens);
    }
    // ok collects every step of every round, so one failure suppresses both ratios.
    if (!ok) {
        std::printf("the cipher step failed\n");
        return;
    }
    // The bounds are only printed next to the medians; nothing here checks them.
    std::printf("multiple payment of 100 items / 100 single steps: %.2f (at most 1.20; median of %d rounds)\n",
                median(againstSingles), rounds);
    std::printf("multiple payment of 100 items / 10 x 10 items:    %.2f (linear: 1.00)\n", median(againstTens));
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The ratios run after all registered benchmarks, with 15 rounds, so each median is a single
    // middle value.
    printRatios(15);
    benchmark::Shutdown();
    return 0;
}
