// A warm headless payment in process: ZANmain.dll loaded from a machine
// root's system directory, as the host loads it, runs command 0 to command 1
// with command 4 in between, against a loopback payment server that answers
// the merchant information request and serves the method certificate. The
// card module finishes at its first page by itself and the request says
// "noconfirm", so no person takes part; the toolkit and the module are
// installed, and the certificate is current after the first payment, so
// nothing is downloaded.
//
// Its floor is what it cannot avoid: the payment window's start timer, one
// merchant information exchange (ConnectCgi) and the cipher step
// (ZANcrypt32's LoadDLL step 1). Each part is measured alone, round after
// round beside the payment so that a busy machine weighs on both alike, its
// library loaded beforehand and not timed (the payment loads its own and
// pays for it). The payment should take at most 1.5 times its floor.
//
// The peak memory of a process that makes payments (VmHWM) should stay under
// 80 MB. It is measured in a child process of its own that does nothing but
// pay (`payment_bench --payer <plug-in URL> <payments>`), so that neither
// the loopback server nor the floor's libraries count, and again in this
// process at the end, where they do.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "TestServer.h"
#include "fx/Automation.h"
#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "main/window/PaymentControls.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace command = zan::command;

constexpr const char* kInfoPath = "/zanwallet/ZANwallet.jsp";
constexpr const char* kCertPath = "/plugin/cert/plugin.cert";
constexpr const char* kMid = "shop01";
constexpr const char* kPrice = "1000";
// The merchant information request body the payment window sends.
constexpr const char* kInfoRequest = "mid=shop01&reserved=reserved";
constexpr const char* kCardData = "cardno=4111111111111111&expiry=2712&quota=00";
constexpr double kRatioBound = 1.5;
constexpr double kMemoryBoundMb = 80;

std::string certificatePem()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("bench"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509_sign(cert.get(), key.get(), EVP_sha256());
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert.get());
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

// Lets every modal dialog run by itself (the module ends the payment window)
// and gives every message box its default button, counting them: a box
// means the payment went wrong. A dialog still open after 10 s is cancelled,
// so that a broken payment fails instead of hanging.
class LetItRun : public fx::AutomationObserver {
public:
    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override
    {
        ++boxes;
        std::fprintf(stderr, "message box: %s\n", box.text.c_str());
        return fx::DefaultAnswer(box.style);
    }
    void OnDialogShown(Dialog&) override { m_shown = Clock::now(); }
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int) override
    {
        giveUpWhenLate(dialog);
        return fx::DialogAnswer::Wait;
    }
    void OnModalDialogBusy(Dialog& dialog) override { giveUpWhenLate(dialog); }

    int boxes = 0;

private:
    void giveUpWhenLate(Dialog& dialog)
    {
        if (Clock::now() - m_shown > std::chrono::seconds(10))
            dialog.EndDialog(fx::IDCANCEL);
    }
    Clock::time_point m_shown = Clock::now();
};

// ZANmain.dll from the machine root's system directory, making payments.
class Payer {
public:
    explicit Payer(std::string pluginUrl) : m_pluginUrl(std::move(pluginUrl))
    {
        const std::string path = std::string(fx::SystemDirectory().c_str()) + "/" + zan::kMainLibrary;
        m_library = fx::Library::Load(path.c_str());
        m_entry = m_library.Function<zan::MInterfaceFn>("MInterface");
        if (!m_entry)
            std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), m_library.ErrorText().c_str());
    }
    ~Payer() { m_library.Release(); }

    explicit operator bool() const { return m_entry != nullptr; }

    // One payment, command 0 to command 1; true when command 4 succeeded and
    // left an encrypted result and its session key.
    bool Pay()
    {
        bool ok = call(command::StartSession, m_pluginUrl) == "SUCCESS";
        for (const auto& [key, value] : {std::pair<const char*, const char*>{"mid", kMid},
                                         {"price", kPrice},
                                         {"goodname", "mouse"},
                                         {"gopaymethod", "Card"},
                                         {"certsinfo", "00=1"},
                                         {"reqsign", "noconfirm"}})
            ok &= call(command::SetParameter, key, value) == "SUCCESS";
        ok &= call(command::RunPayment) == "SUCCESS";
        ok &= !call(command::GetResult, "encrypted").empty();
        ok &= !call(command::GetResult, "sessionkey").empty();
        call(command::EndSession);
        return ok && m_observer.boxes == 0;
    }

private:
    std::string call(int number, const std::string& text1 = {}, const std::string& text2 = {})
    {
        return m_entry(number, CString(text1), CString(text2)).str();
    }

    std::string m_pluginUrl;
    LetItRun m_observer;
    fx::ScopedAutomationObserver m_installed{&m_observer};
    fx::Library m_library;
    zan::MInterfaceFn m_entry = nullptr;
};

// The parts of the floor, each alone, their libraries loaded beforehand.
class Floor {
public:
    Floor(const std::string& pluginUrl, const std::string& infoUrl) : m_infoUrl(infoUrl)
    {
        const std::string system = fx::SystemDirectory().c_str();
        m_net = fx::Library::Load((system + "/" + zan::kNetLibrary).c_str());
        m_connectCgi = m_net.Function<zan::ConnectCgiFn>("ConnectCgi");
        m_crypt = fx::Library::Load((system + "/" + zan::kCryptLibrary).c_str());
        m_loadDll = m_crypt.Function<zan::LoadDLLFn>("LoadDLL");
        m_session.pluginUrl = pluginUrl.c_str();
        m_session.payMethod = "Card";
        m_session.goPayMethod = "Card";
        m_session.reqSign = "noconfirm";
        m_session.certsInfo = "00=1";
        m_session.mid = kMid;
        m_session.requestedPrice = kPrice;
        m_session.price = kPrice;
    }
    ~Floor()
    {
        m_crypt.Release();
        m_net.Release();
    }

    explicit operator bool() const { return m_connectCgi && m_loadDll; }

    // The payment window's start timer: a precise timer of its delay in an
    // event loop of its own.
    static void StartTimer()
    {
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(zan::main::ids::kStartDelayMs));
        loop.exec();
    }
    bool MerchantInformation()
    {
        CString reply;
        const char* error = m_connectCgi(m_infoUrl.c_str(), kInfoRequest, &reply, 3000);
        return (!error || !*error) && !reply.IsEmpty();
    }
    bool CipherStep()
    {
        MerchantInfo merchant{};
        m_session.encrypted = kCardData;
        return m_loadDll(nullptr, nullptr, &m_session, &merchant, 1) == 1 && !m_session.sessionKey.IsEmpty();
    }

private:
    std::string m_infoUrl;
    fx::Library m_net, m_crypt;
    zan::ConnectCgiFn m_connectCgi = nullptr;
    zan::LoadDLLFn m_loadDll = nullptr;
    PaySession m_session{};
};

double millis(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// VmHWM of this process, in MB; 0 when it cannot be read.
double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// --payer: payments in a process of their own; prints its VmHWM.
int runPayer(const std::string& pluginUrl, int payments)
{
    fx::EnsureApplication();
    Payer payer(pluginUrl);
    if (!payer)
        return 1;
    for (int i = 0; i < payments; ++i)
        if (!payer.Pay()) {
            std::fprintf(stderr, "payment %d failed\n", i + 1);
            return 1;
        }
    std::printf("%.1f\n", peakResidentMb());
    return 0;
}

// The child payer's peak memory in MB, its own VmHWM; a negative figure when
// it failed. (Its ru_maxrss would not do: the kernel carries the high-water
// mark of the image it forked from across the exec, this process's.)
double childPeakMb(const std::string& pluginUrl, int payments)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string count = std::to_string(payments);
        execl("/proc/self/exe", "payment_bench", "--payer", pluginUrl.c_str(), count.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(text.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 4 && std::string(argv[1]) == "--payer")
        return runPayer(argv[2], std::atoi(argv[3]));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const int childPayments = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;

    // The server first: the machine root then trusts it from the start.
    zantest::TestServer server;
    server.Serve(kInfoPath, zantest::Reply::Ok("name=Zan Test Shop"));
    server.Serve(kCertPath, zantest::Reply::Ok(certificatePem()));
    const std::string pluginUrl = server.Url("/plugin/");

    zantest::TempMachineRoot root;
    for (const char* file : {zan::kMainLibrary, zan::kNetLibrary, zan::kCryptLibrary, zan::kToolkitLibrary,
                             "testmodules/ZANcd/ZANcd.dll"})
        root.install(file);
    std::ofstream(root.path() + "/modules.ini") << "[ZANcd.dll]\nfill=card\nnotify=101:0\n";
    // Qt's runtime folder, so that its notice stays off stderr.
    const std::string runtime = root.path() + "/run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    fx::EnsureApplication();

    bool ok = true;
    std::vector<double> payments, timers, exchanges, ciphers, ratios;
    {
        Payer payer(pluginUrl);
        if (!payer)
            return 1;
        // The first payment fetches the certificate; the next ones warm up.
        for (int i = 0; i < 3; ++i)
            if (!payer.Pay()) {
                std::fprintf(stderr, "the warm-up payment failed\n");
                return 1;
            }
        server.ClearRequests();

        for (int round = 0; round < rounds && ok; ++round) {
            const double payment = millis([&] { ok &= payer.Pay(); });
            // Loaded afresh each round and released before the next payment,
            // as the payment loads them: it pays its own loads, and the floor
            // counts the calls alone.
            Floor floor(pluginUrl, server.Url(kInfoPath));
            if (!floor) {
                std::fprintf(stderr, "cannot load the network or the cipher library\n");
                return 1;
            }
            const double timer = millis(Floor::StartTimer);
            const double exchange = millis([&] { ok &= floor.MerchantInformation(); });
            const double cipher = millis([&] { ok &= floor.CipherStep(); });
            payments.push_back(payment);
            timers.push_back(timer);
            exchanges.push_back(exchange);
            ciphers.push_back(cipher);
            ratios.push_back(payment / (timer + exchange + cipher));
        }
    }
    if (!ok) {
        std::fprintf(stderr, "a payment or a part of its floor failed\n");
        return 1;
    }
    // Warm means nothing downloaded: only the merchant information, once a
    // payment and once a floor round.
    const auto requests = server.Requests();
    const size_t others = size_t(std::count_if(requests.begin(), requests.end(),
                                               [](const zantest::Request& r) { return r.path != kInfoPath; }));
    if (others != 0 || requests.size() != size_t(2 * rounds)) {
        std::fprintf(stderr, "the payments were not warm: %zu requests, %zu of them not the merchant information\n",
                     requests.size(), others);
        return 1;
    }

    const double floorMs = median(timers) + median(exchanges) + median(ciphers);
    std::printf("warm payment, command 0 to command 1:  %7.2f ms (median of %d)\n", median(payments), rounds);
    std::printf("  start timer alone:                   %7.2f ms\n", median(timers));
    std::printf("  merchant information exchange alone: %7.2f ms\n", median(exchanges));
    std::printf("  cipher step alone:                   %7.2f ms\n", median(ciphers));
    std::printf("  floor:                               %7.2f ms\n", floorMs);
    std::printf("ratio %.2f (at most %.2f; median of the rounds' ratios)\n", median(ratios), kRatioBound);

    const double childPeak = childPeakMb(pluginUrl, childPayments);
    if (childPeak < 0) {
        std::fprintf(stderr, "the paying process failed\n");
        return 1;
    }
    std::printf("peak memory of a process after %d payments: %.1f MB (at most %.0f MB)\n", childPayments,
                childPeak, kMemoryBoundMb);
    std::printf("peak memory of this process, server and floor included: %.1f MB\n", peakResidentMb());
    return 0;
}
