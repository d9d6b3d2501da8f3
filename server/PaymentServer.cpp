/*
 * Runs the demo payment server. RunServer loads the merchants, service settings, server keys and
 * ledger from the folder in that order, stopping at the first that fails, then builds an HTTP or
 * HTTPS server bound to 127.0.0.1. Site mounts the merchant information, plugin file, help, module
 * service and approval routes, and its Approval method is also handed to the demo shop routes.
 * SignalStop must exist before any server thread, so that SIGINT and SIGTERM reach only its
 * watcher thread, which stops the server. RunServer reports success only when listening ended
 * because of such a signal.
 */
#include "server/PaymentServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include "server/Charset.h"
#include "server/FormFields.h"
#include "server/Init.h"
#include "server/Merchants.h"
#include "server/ModuleServices.h"
#include "server/PluginFolder.h"
#include "server/ServerTexts.h"
#include "server/ServiceSettings.h"
#include "server/TlsFiles.h"
#include "server/approve/Approve.h"
#include "server/ledger/Ledger.h"
#include "server/shop/ShopRoutes.h"

namespace zan::server {

namespace fs = std::filesystem;

namespace {

// What a log line may hold of a request path: printable ASCII.
std::string Printable(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped as well, so an escaped byte cannot be confused with a literal
        // "\x.." in the path; a tab, for example, becomes "\x09".
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The form of a POST body with every value, repeated keys kept (the
// approval refuses those itself); nothing when it is not percent-encoded.
std::optional<ApproveForm> ParseApproveForm(std::string_view body)
{
    auto parts = FormParts(body);
    if (!parts)
        return std::nullopt;
    // The parts are moved rather than copied into the form.
    return ApproveForm(std::make_move_iterator(parts->begin()), std::make_move_iterator(parts->end()));
}

const char* ContentTypeOf(const fs::path& file)
{
    const std::string ext = file.extension().string();
    // Only these extensions get a text or gzip type; any other served file goes out as
    // octet-stream.
    if (ext == ".cert" || ext == ".tbl")
        return "text/plain";
    if (ext == ".gz")
        return "application/gzip";
    return "application/octet-stream";
}

// Blocks SIGINT and SIGTERM in every thread made after it, and stops the
// server from a thread of its own when one arrives.
class SignalStop {
public:
    SignalStop()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        // Threads created later inherit the calling thread's mask, so the server's handler threads
        // leave both signals pending for sigwait.
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
    }
    ~SignalStop()
    {
        // Runs only when Watch started a thread. m_done tells the watcher to return, and the
        // SIGTERM sent to that thread wakes its sigwait, since the signal is blocked there too.
        if (m_thread.joinable()) {
            m_done = true;
            pthread_kill(m_thread.native_handle(), SIGTERM);
            m_thread.join();
        }
    }
    void Watch(httplib::Server& server)
    {
        m_thread = std::thread([this, &server] {
            int signal = 0;
            sigwait(&m_set, &signal);
            // The wakeup came from the destructor, not from a real signal.
            if (m_done)
                return;
            // listen() may not have begun yet; stop() only stops a running server.
            while (!server.is_running() && !m_listenEnded)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Set before stop(), so it is already true when listen_after_bind returns in
            // RunServer.
            m_signalled = true;
            server.stop();
        });
    }
    void ListenEnded() { m_listenEnded = true; }
    bool Signalled() const { return m_signalled; }

private:
    sigset_t m_set;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_listenEnded{false};
    std::atomic<bool> m_signalled{false};
};

class Site {
public:
    // Member order matters: m_merchants is initialised before m_services, which keeps a reference
    // to it. The help text is converted from code page 949 once, and a text that does not convert
    // leaves the page empty.
    Site(fs::path dir, MerchantBook merchants, const ServiceSettings& settings, std::unique_ptr<ServerKeys> keys,
         Ledger& ledger)
        : m_dir(std::move(dir)),
          m_merchants(std::move(merchants)),
          m_services(settings, m_merchants, ledger),
          m_keys(std::move(keys)),
          m_ledger(ledger),
          m_help(Cp949ToUtf8(texts::kHelpPage).value_or(""))
    {
    }

    void Mount(httplib::Server& server)
    {
        server.Post("/zanwallet/ZANwallet.jsp",
                    [this](const httplib::Request& req, httplib::Response& res) { merchantInfo(req, res); });
        // One handler serves all three folders; ResolveServedFile decides which paths map to a
        // file.
        server.Get(R"(/(files|cert|special)/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { pluginFile(req, res); });
        for (const char* path : {"/help/", "/help/index.html"})
            server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
                res.set_content(m_help, "text/html; charset=utf-8");
            });
        // Every POST under /service/ lands here; a path that names no service gets 404 with no
        // body.
        server.Post(R"(/service/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            auto reply = m_services.Handle(req.path, req.body);
            if (!reply) {
                res.status = 404;
                return;
            }
            res.set_content(*reply, "text/plain");
        });
        server.Post("/approve", [this](const httplib::Request& req, httplib::Response& res) { approve(req, res); });
    }

    ApproveAnswer Approval(const ApproveForm& form)
    {
        // The approval sees only the merchant's acceptmethod, and it sees an unknown mid as
        // nothing.
        const MerchantLookup lookup = [this](std::string_view mid) -> std::optional<MerchantTerms> {
            if (const Merchant* m = m_merchants.Find(mid))
                return MerchantTerms{m->acceptmethod};
            return std::nullopt;
        };
        return Approve(form, *m_keys, lookup, m_ledger);
    }

private:
    void merchantInfo(const httplib::Request& req, httplib::Response& res) const
    {
        // Any failure, whether a body that is not a form, no mid or an unknown merchant, answers
        // with an empty body rather than an error status.
        std::string reply;
        if (auto form = ParseForm(req.body))
            if (auto mid = form->find("mid"); mid != form->end())
                if (const Merchant* merchant = m_merchants.Find(mid->second))
                    reply = MerchantInfoReply(*merchant);
        res.set_content(reply, "text/plain");
    }

    void pluginFile(const httplib::Request& req, httplib::Response& res) const
    {
        auto file = ResolveServedFile(m_dir, req.path);
        std::string bytes;
        if (file) {
            std::ifstream in(*file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (!in.bad()) {
                res.set_content(text.str(), ContentTypeOf(*file));
                return;
            }
        }
        // Reached when ResolveServedFile finds no file or the read fails.
        res.status = 404;
    }

    void approve(const httplib::Request& req, httplib::Response& res)
    {
        auto form = ParseApproveForm(req.body);
        if (!form) {
            res.status = 400;
            res.set_content(R"({"approved":false,"reason":"the form is not percent-encoded key=value pairs"})",
                            "application/json");
            return;
        }
        ApproveAnswer answer = Approval(*form);
        // The approval chooses the HTTP status as well as the JSON body.
        res.status = answer.status;
        res.set_content(answer.json, "application/json");
    }

    fs::path m_dir;
    MerchantBook m_merchants;
    ModuleServices m_services;
    std::unique_ptr<ServerKeys> m_keys;
    Ledger& m_ledger;
    std::string m_help;
};

}  // namespace

int RunServer(const RunOptions& options, std::ostream& out, std::ostream& err)
{
    const fs::path& dir = options.dir;
    std::string error;
    // merchants.ini marks an initialised folder, the same test init uses.
    if (!fs::exists(dir / "merchants.ini")) {
        err << "zanpay-server: " << dir.string() << " is no server folder (zanpay-server init makes one)\n";
        return 1;
    }
    auto merchants = MerchantBook::Load(dir / "merchants.ini", error);
    // Each load runs only when the one before it succeeded, so `error` holds the first failure's
    // message and a single check of the ledger covers all four.
    auto settings = merchants ? ServiceSettings::Load(dir / "services.ini", error) : std::nullopt;
    std::unique_ptr<ServerKeys> keys = settings ? ServerKeys::Load(dir, error) : nullptr;
    std::unique_ptr<Ledger> ledger = keys ? Ledger::Open(dir, error) : nullptr;
    if (!ledger) {
        err << "zanpay-server: " << error << "\n";
        return 1;
    }
    // Only a warning: the server still starts, and only the special-mode payments of a merchant
    // without keys/<mid>.merchant fail.
    for (const auto& [mid, merchant] : merchants->all())
        if (!fs::exists(dir / "keys" / (mid + ".merchant")))
            err << "zanpay-server: merchant " << mid
                << " has no key of its own yet (init --force makes one); its special-mode payments fail\n";

    std::unique_ptr<httplib::Server> server;
    std::string scheme = "http";
    if (options.tls) {
        TlsFiles tls;
        if (!EnsureTlsFiles(dir, tls, error)) {
            err << "zanpay-server: " << error << "\n";
            return 1;
        }
        auto secure = std::make_unique<httplib::SSLServer>(tls.serverCertificate.c_str(), tls.serverKey.c_str());
        // is_valid reports whether the certificate and key could be used to set up TLS.
        if (!secure->is_valid()) {
            err << "zanpay-server: the TLS certificate in " << (dir / "tls").string() << " cannot be used\n";
            return 1;
        }
        err << "zanpay-server: clients trust " << tls.caCertificate.string() << " (ZANVEL_CA_BUNDLE)\n";
        server = std::move(secure);
        scheme = "https";
    } else {
        server = std::make_unique<httplib::Server>();
    }

    // Before any thread exists, so that every one of them leaves the signals
    // to the one that waits for them.
    SignalStop signals;
    // site stays alive until RunServer returns, after listening has ended, so the routes' captured
    // this and the shop's &site stay valid while requests run.
    Site site(dir, std::move(*merchants), *settings, std::move(keys), *ledger);
    site.Mount(*server);
    // Without the library's SO_REUSEPORT: a port another server holds is
    // refused, not shared with it.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The demo shop sells as the sample merchant that offers every method.
    RegisterShopRoutes(*server, ShopSettings{"demo001", scheme, CertsInfoOf(dir)},
                       [&site](const ApproveForm& form) { return site.Approval(form); });
    server->set_payload_max_length(kMaxRequestBody);
    // The limit above is checked against Content-Length before the body is
    // read; a body of unannounced length (chunked) would be read whole
    // first, so it is refused before it is read.
    server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Any Transfer-Encoding header, not only chunked, gets 411 and a closed connection, so no
        // body is read without a Content-Length.
        if (!req.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 411;
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    std::mutex logLock;
    server->set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        // Handler threads log concurrently, and the lock keeps each line whole on `out`.
        std::lock_guard<std::mutex> lock(logLock);
        out << Printable(req.remote_addr) << ' ' << Printable(req.method) << ' ' << Printable(req.path) << ' '
            << res.status << ' ' << res.body.size() << std::endl;
    });

    int port = options.port;
    // Port 0 lets the system pick a free port, which bind_to_any_port returns and which is printed
    // below; a result of zero or less counts as failure.
    if (port == 0)
        port = server->bind_to_any_port("127.0.0.1");
    else if (!server->bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0) {
        // options.port is the number reported, so a failed automatic bind shows as port 0.
        err << "zanpay-server: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    out << "listening on " << scheme << "://127.0.0.1:" << port << "/" << std::endl;
    // Watch starts only after binding, and its thread waits for is_running before stopping, since
    // a signal may arrive before listen_after_bind begins.
    signals.Watch(*server);
    server->listen_after_bind();
    // Lets the watcher stop waiting for is_running if listening ended without ever running.
    signals.ListenEnded();
    // Listening that ends without a signal is reported as a failure with status 1.
    if (!signals.Signalled()) {
        err << "zanpay-server: the server stopped listening\n";
        return 1;
    }
    return 0;
}

}  // namespace zan::server
