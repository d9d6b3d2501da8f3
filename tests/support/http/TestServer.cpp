/*
 * Runs a loopback HTTP/1.1 server, plain or over TLS, on its own threads: an acceptor thread polls
 * the listening socket and a wake pipe, and each accepted socket gets a worker thread running
 * serve, which reads requests, records them and hands each to answer, which looks up the route and
 * writes the reply with the faults it asks for. Routes, recorded requests, live sockets, worker
 * threads and silence outcomes are shared under one mutex. Setting stopping and writing to the
 * wake pipe ends the acceptor; the destructor then shuts down the live sockets so the workers
 * return before they are joined. UnansweredPort keeps a listen queue filled by its own connects
 * until a delay passes, then accepts and counts the others; Gzip, CorruptGzip and ScopedEnv stand
 * alone.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <condition_variable>
#include <ostream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "TestCertificates.h"
#include "TempMachineRoot.h"

namespace zantest {

namespace {

// Lower-cases byte by byte; header names and values are compared through it so that matching
// ignores case.
std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The phrase used when Reply::reason is empty; a status not listed gets the generic "Status".
const char* reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// One accepted connection, plain or TLS.
class Connection {
public:
    Connection(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    // An orderly TLS end sends SSL_shutdown first; after ResetOnClose that is skipped so nothing
    // more is sent before the reset. The socket is closed in every case.
    ~Connection()
    {
        if (m_ssl) {
            if (!m_reset)
                SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Bytes received, 0 at the end of data or on an error.
    ssize_t Read(char* buf, size_t n)
    {
        // Any SSL_read result of zero or below, including one that only asks for a retry, is
        // reported as the end of data.
        if (m_ssl) {
            int r = SSL_read(m_ssl, buf, int(n));
            return r > 0 ? r : 0;
        }
        // A plain recv interrupted by a signal is repeated instead of being taken for the end.
        for (;;) {
            ssize_t r = ::recv(m_fd, buf, n, 0);
            if (r < 0 && errno == EINTR)
                continue;
            return r > 0 ? r : 0;
        }
    }
    // Loops because send and SSL_write may take fewer bytes than offered; the first failed write
    // returns false. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE on plain sockets.
    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            ssize_t w;
            if (m_ssl) {
                int r = SSL_write(m_ssl, bytes.data(), int(bytes.size()));
                w = r > 0 ? r : -1;
            } else {
                w = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (w < 0 && errno == EINTR)
                    continue;
            }
            if (w <= 0)
                return false;
            bytes.remove_prefix(size_t(w));
        }
        return true;
    }
    int Fd() const { return m_fd; }
    // Makes the close a reset (RST) instead of an orderly end.
    void ResetOnClose()
    {
        // Lingering switched on with zero seconds makes close drop unsent data and answer with
        // RST.
        linger l{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        m_reset = true;
    }

private:
    int m_fd;
    SSL* m_ssl;
    bool m_reset = false;
};

// Splits the request line at its first and last space, so "GET /a?b=1 HTTP/1.1" gives method
// "GET", target "/a?b=1" and path "/a". Fails only when there are fewer than two separate spaces.
// Header lines without a colon are skipped, leading spaces of a value are dropped, and parsing
// stops at the first empty line.
bool parseHead(std::string_view head, Request& req)
{
    size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    size_t sp1 = line.find(' ');
    size_t sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 <= sp1)
        return false;
    req.method = std::string(line.substr(0, sp1));
    req.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    req.path = req.target.substr(0, req.target.find('?'));
    // A head with no CRLF at all has no header lines.
    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = head.size();
        std::string_view h = head.substr(pos, end - pos);
        // After the last line pos may step past the end, which ends the loop.
        pos = end + 2;
        if (h.empty())
            break;
        size_t colon = h.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = h.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        req.headers.emplace_back(std::string(h.substr(0, colon)), std::string(value));
    }
    return true;
}

}  // namespace

Reply Reply::Ok(std::string body)
{
    Reply r;
    r.body = std::move(body);
    return r;
}

Reply Reply::Status(int status, std::string body)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The body is the word "moved"; the status, such as 301 or 302, is the caller's.
Reply Reply::Redirect(int status, std::string location)
{
    Reply r = Status(status, "moved");
    r.Header("Location", std::move(location));
    return r;
}

Reply& Reply::Header(std::string name, std::string value)
{
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// Only the first header with a matching name is returned; later duplicates are never seen.
std::optional<std::string> Request::Header(std::string_view name) const
{
    std::string want = lower(name);
    for (const auto& [k, v] : headers)
        if (lower(k) == want)
            return v;
    return std::nullopt;
}

// Shared state of one server. The acceptor and the workers reach it through a reference, so it
// must outlive them until the destructor has joined every thread.
struct TestServer::Impl {
    int listenFd = -1;
    // A byte written to wake[1] makes wake[0] readable, interrupting the acceptor's poll and
    // UnansweredPort-style waits.
    int wake[2] = {-1, -1};
    // Null for a plain server; Url and serve choose plain or TLS by it.
    SSL_CTX* tls = nullptr;
    std::string caFile;
    std::thread acceptor;

    mutable std::mutex lock;
    // Keyed by path without query; a handler is copied out under the lock and called outside it.
    std::map<std::string, std::function<Reply(const Request&)>> routes;
    std::vector<Request> requests;
    // Sockets whose worker has not finished, so the destructor can shut them down.
    std::set<int> liveFds;
    std::vector<std::thread> workers;
    // Indexed in the order the silences began; entries are only appended, so a saved index stays
    // valid.
    std::vector<SilenceEnd> silences;
    mutable std::condition_variable silenceEnded;
    std::atomic<bool> stopping{false};

    void acceptLoop();
    void serve(int fd);
    bool answer(Connection& conn, const Request& req);
    bool sendBody(Connection& conn, std::string_view body, const Reply& reply);
    void keepSilent(Connection& conn, int holdMs);
    void record(Request req)
    {
        std::lock_guard g(lock);
        requests.push_back(std::move(req));
    }
};

// Polls with no time-out; any event on the wake pipe returns at once, even with a connection
// waiting. Failed accepts are skipped; a poll error other than EINTR ends the loop.
void TestServer::Impl::acceptLoop()
{
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
    while (!stopping) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard g(lock);
        liveFds.insert(fd);
        // The socket and its worker are added under the lock, and the destructor takes the worker
        // list only after this thread has been joined, so no worker is left unjoined.
        workers.emplace_back([this, fd] { serve(fd); });
    }
}

void TestServer::Impl::serve(int fd)
{
    SSL* ssl = nullptr;
    // A failed TLS handshake closes the socket without recording anything.
    if (tls) {
        ssl = SSL_new(tls);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            ERR_clear_error();
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (!ssl) {
            { std::lock_guard g(lock); liveFds.erase(fd); }
            ::close(fd);
            return;
        }
    }
    {
        Connection conn(fd, ssl);
        std::string buffer;
        char chunk[16384];
        for (;;) {
            size_t headEnd;
            // Reads until a full head is in the buffer; bytes past it stay there for the body or a
            // following pipelined request.
            while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
                ssize_t r = conn.Read(chunk, sizeof chunk);
                if (r <= 0)
                    break;
                buffer.append(chunk, size_t(r));
            }
            // The peer stopped before a full head: leftover bytes are recorded as a Request with
            // only raw set; a connection closed between requests records nothing.
            if (headEnd == std::string::npos) {
                if (!buffer.empty()) {
                    Request partial;
                    partial.raw = buffer;
                    record(std::move(partial));
                }
                break;
            }
            Request req;
            std::string_view head(buffer.data(), headEnd + 4);
            bool parsed = parseHead(head, req);
            size_t length = 0;
            if (auto cl = req.Header("Content-Length"))
                length = size_t(std::strtoull(cl->c_str(), nullptr, 10));
            if (auto expect = req.Header("Expect"); expect && lower(*expect) == "100-continue")
                conn.Write("HTTP/1.1 100 Continue\r\n\r\n");
            // Reads until the announced body is complete or the peer stops; a short body keeps
            // what arrived.
            while (buffer.size() < headEnd + 4 + length) {
                ssize_t r = conn.Read(chunk, sizeof chunk);
                if (r <= 0)
                    break;
                buffer.append(chunk, size_t(r));
            }
            // Example: headEnd 40, length 10 and 60 bytes buffered give total 54, body bytes 44 to
            // 53, and 6 bytes kept for the next request.
            size_t total = std::min(buffer.size(), headEnd + 4 + length);
            req.raw = buffer.substr(0, total);
            req.body = buffer.substr(headEnd + 4, total - headEnd - 4);
            buffer.erase(0, total);
            record(req);
            // An unparsed request is still recorded but gets no reply and ends the connection.
            if (!parsed || !answer(conn, req))
                break;
        }
    }
    std::lock_guard g(lock);
    liveFds.erase(fd);
}

// Sends the reply; false when the connection must end after it.
bool TestServer::Impl::answer(Connection& conn, const Request& req)
{
    Reply reply;
    {
        // The handler runs without the lock held, so it may itself call Serve, Handle or Requests.
        std::function<Reply(const Request&)> handler;
        {
            std::lock_guard g(lock);
            auto it = routes.find(req.path);
            if (it != routes.end())
                handler = it->second;
        }
        reply = handler ? handler(req) : Reply::Status(404, "not found");
    }
    // Nothing at all is written before the silence, and the connection ends after it.
    if (reply.silence == Reply::Silence::BeforeHead) {
        keepSilent(conn, reply.silenceHoldMs);
        return false;
    }
    // Without Content-Length, or with a cut, the client can only tell the end by the close, so the
    // reply says Connection: close and the connection ends; a client asking for close gets the
    // same.
    bool closeAfter = !reply.announceLength || reply.cutAfter.has_value();
    if (auto c = req.Header("Connection"); c && lower(*c) == "close")
        closeAfter = true;

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                       (reply.reason.empty() ? reasonFor(reply.status) : reply.reason) + "\r\n";
    // Always the full body size, also for HEAD, cut or silenced replies, so the client may see
    // fewer bytes than announced.
    if (reply.announceLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [k, v] : reply.headers)
        head += k + ": " + v + "\r\n";
    if (closeAfter)
        head += "Connection: close\r\n";
    head += "\r\n";
    if (!conn.Write(head))
        return false;

    std::string_view body = reply.body;
    if (req.method == "HEAD")
        body = {};
    if (reply.cutAfter)
        body = body.substr(0, std::min(*reply.cutAfter, body.size()));
    if (reply.silence == Reply::Silence::InBody) {
        // Example: silentAfter 10 with cutAfter 30 sends 10 bytes, then falls silent; a failed
        // send skips the silence. Either way the connection ends.
        if (sendBody(conn, body.substr(0, std::min(reply.silentAfter, body.size())), reply))
            keepSilent(conn, reply.silenceHoldMs);
        return false;
    }
    if (!sendBody(conn, body, reply))
        return false;
    if (reply.cutAfter && reply.resetAtCut)
        conn.ResetOnClose();
    return !closeAfter;
}

bool TestServer::Impl::sendBody(Connection& conn, std::string_view body, const Reply& reply)
{
    // Unpaced bodies go in one write; the minimum of 1 keeps the step from being zero for an empty
    // body. Example: 10 bytes, paceBytes 4, paceDelayMs 50 send 4, 4 and 2 bytes, each after a 50
    // ms pause.
    size_t piece = reply.paceBytes ? reply.paceBytes : std::max<size_t>(body.size(), 1);
    for (size_t at = 0; at < body.size(); at += piece) {
        if (reply.paceDelayMs > 0) {
            // Checked before each pause, so a stopping server is not kept waiting through the
            // remaining pieces.
            if (stopping)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.paceDelayMs));
        }
        if (!conn.Write(body.substr(at, piece)))
            return false;
    }
    return true;
}

// Says nothing until the client hangs up, the hold runs out or the server
// stops, and records which came first.
void TestServer::Impl::keepSilent(Connection& conn, int holdMs)
{
    size_t index;
    {
        std::lock_guard g(lock);
        // The slot is added as Ongoing under the lock, so Silences shows the silence while it
        // lasts.
        silences.push_back(SilenceEnd::Ongoing);
        index = silences.size() - 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs);
    SilenceEnd end = SilenceEnd::HoldRanOut;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // Short waits, so that a stopping server is noticed soon.
        pollfd p{conn.Fd(), POLLIN | POLLRDHUP, 0};
        // poll returns at least every 100 ms, or sooner when the deadline is nearer.
        int r = ::poll(&p, 1, int(std::min<long long>(left.count(), 100)));
        if (stopping) {
            end = SilenceEnd::ServerStopped;
            break;
        }
        // A time-out or poll error just loops; the time left is computed afresh.
        if (r <= 0)
            continue;
        if (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) {
            end = SilenceEnd::ClientHungUp;
            break;
        }
        // Whatever the client still sends is read away; the end of its data
        // or an error is its hanging up.
        char discard[4096];
        // MSG_DONTWAIT keeps this read from blocking when poll woke for data already drained.
        ssize_t n = ::recv(conn.Fd(), discard, sizeof discard, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            end = SilenceEnd::ClientHungUp;
            break;
        }
    }
    std::lock_guard g(lock);
    silences[index] = end;
    // Wakes any SettledSilences caller waiting for no entry to be Ongoing.
    silenceEnded.notify_all();
}

TestServer::TestServer(Mode mode) : m_impl(std::make_unique<Impl>())
{
    Impl& d = *m_impl;
    // A client that hangs up mid-reply must not end the test process (TLS
    // writes cannot ask for MSG_NOSIGNAL).
    ::signal(SIGPIPE, SIG_IGN);
    if (mode == Tls) {
        // The certificate and key are parsed back from PEM into the context; the local copies and
        // buffers are freed whether or not this setup succeeded.
        TestCertificates certs = MakeTestCertificates();
        d.tls = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(certs.serverCertPem.data(), int(certs.serverCertPem.size()));
        BIO* keyBio = BIO_new_mem_buf(certs.serverKeyPem.data(), int(certs.serverKeyPem.size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        bool ok = d.tls && cert && key && SSL_CTX_use_certificate(d.tls, cert) == 1 &&
                  SSL_CTX_use_PrivateKey(d.tls, key) == 1;
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        if (!ok)
            throw std::runtime_error("test server: cannot set up TLS");
        // mkstemp replaces the XXXXXX with a unique name and creates the file; it is then
        // rewritten with the CA PEM, and the destructor unlinks it.
        std::string pattern = (std::filesystem::temp_directory_path() / "zantest-ca.XXXXXX").string();
        int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw std::runtime_error("test server: cannot write the CA file");
        ::close(fd);
        std::ofstream(pattern, std::ios::binary) << certs.caPem;
        d.caFile = pattern;
    }

    d.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname reads the chosen port back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (d.listenFd < 0 || ::bind(d.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(d.listenFd, 64) != 0 || ::getsockname(d.listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::pipe2(d.wake, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    m_port = ntohs(addr.sin_port);
    d.acceptor = std::thread([&d] { d.acceptLoop(); });
    // Registered with the server's root URL; the destructor forgets that same URL.
    TempMachineRoot::RegisterTrustedServer(Url("/"));
}

TestServer::~TestServer()
{
    TempMachineRoot::ForgetTrustedServer(Url("/"));
    Impl& d = *m_impl;
    // The order matters: the acceptor is stopped and joined first so no new worker appears, then
    // shutting down the live sockets makes blocked reads return 0 and keepSilent notices stopping
    // within 100 ms, so each worker join finishes.
    d.stopping = true;
    [[maybe_unused]] ssize_t w = ::write(d.wake[1], "x", 1);
    d.acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard g(d.lock);
        for (int fd : d.liveFds)
            ::shutdown(fd, SHUT_RDWR);
        workers.swap(d.workers);
    }
    for (auto& t : workers)
        t.join();
    ::close(d.listenFd);
    ::close(d.wake[0]);
    ::close(d.wake[1]);
    if (d.tls)
        SSL_CTX_free(d.tls);
    if (!d.caFile.empty())
        ::unlink(d.caFile.c_str());
}

std::string TestServer::Url(std::string_view path) const
{
    // The scheme follows whether a TLS context exists.
    return std::string(m_impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

const std::string& TestServer::CaFile() const { return m_impl->caFile; }

void TestServer::Serve(const std::string& path, Reply reply)
{
    // The reply is captured once and every request to the path gets a copy; a later Serve or
    // Handle for the same path replaces it.
    Handle(path, [reply = std::move(reply)](const Request&) { return reply; });
}

void TestServer::Handle(const std::string& path, std::function<Reply(const Request&)> handler)
{
    std::lock_guard g(m_impl->lock);
    m_impl->routes[path] = std::move(handler);
}

std::vector<Request> TestServer::Requests() const
{
    std::lock_guard g(m_impl->lock);
    return m_impl->requests;
}

void TestServer::ClearRequests()
{
    std::lock_guard g(m_impl->lock);
    m_impl->requests.clear();
}

std::vector<TestServer::SilenceEnd> TestServer::Silences() const
{
    std::lock_guard g(m_impl->lock);
    return m_impl->silences;
}

std::vector<TestServer::SilenceEnd> TestServer::SettledSilences() const
{
    std::unique_lock g(m_impl->lock);
    // Blocks until no entry is Ongoing; returns at once when no silence has begun.
    m_impl->silenceEnded.wait(g, [this] {
        return std::find(m_impl->silences.begin(), m_impl->silences.end(), SilenceEnd::Ongoing) ==
               m_impl->silences.end();
    });
    return m_impl->silences;
}

std::ostream& operator<<(std::ostream& out, TestServer::SilenceEnd end)
{
    switch (end) {
    case TestServer::SilenceEnd::Ongoing: return out << "ongoing";
    case TestServer::SilenceEnd::ClientHungUp: return out << "client hung up";
    case TestServer::SilenceEnd::HoldRanOut: return out << "hold ran out";
    case TestServer::SilenceEnd::ServerStopped: return out << "server stopped";
    }
    return out;
}

struct UnansweredPort::Impl {
    int listenFd = -1;
    int wake[2] = {-1, -1};
    // The three connects this object makes itself; fillerPorts holds their local ports so
    // openLater can tell them from a client's connects.
    std::vector<int> fillers;
    std::set<uint16_t> fillerPorts;
    // Atomic because openLater counts on its own thread while LateConnects reads.
    std::atomic<int> lateConnects{0};
    uint16_t port = 0;
    std::thread opener;

    // First waits openAfterMs on the wake pipe alone; a wake before then returns without accepting
    // anything. Afterwards every queued and new connection is accepted and closed at once, and
    // only those from ports not in fillerPorts are counted.
    void openLater(int openAfterMs)
    {
        pollfd stop{wake[0], POLLIN, 0};
        if (::poll(&stop, 1, openAfterMs) != 0)
            return;
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        // Keeps going while poll succeeds or was interrupted; any other error ends the loop.
        while (::poll(fds, 2, -1) >= 0 || errno == EINTR) {
            if (fds[1].revents)
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            sockaddr_in peer{};
            socklen_t len = sizeof peer;
            int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            if (!fillerPorts.count(ntohs(peer.sin_port)))
                ++lateConnects;
            ::close(fd);
        }
    }
};

UnansweredPort::UnansweredPort(int openAfterMs) : m_impl(std::make_unique<Impl>())
{
    Impl& d = *m_impl;
    d.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // A queue of one connection, taken at once by connections of our own.
    if (d.listenFd < 0 || ::bind(d.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(d.listenFd, 0) != 0 || ::getsockname(d.listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::pipe2(d.wake, O_CLOEXEC) != 0)
        throw std::runtime_error("unanswered port: cannot listen on 127.0.0.1");
    d.port = ntohs(addr.sin_port);
    // Three non-blocking connects from this process take the queue's places before any client
    // tries, and their local ports are recorded.
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            throw std::runtime_error("unanswered port: cannot fill the queue");
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);  // in progress or done, both fill
        sockaddr_in local{};
        socklen_t localLen = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen);
        d.fillerPorts.insert(ntohs(local.sin_port));
        d.fillers.push_back(fd);
    }
    // Started only once the queue is filled and the port is known.
    d.opener = std::thread([&d, openAfterMs] { d.openLater(openAfterMs); });
    TempMachineRoot::RegisterTrustedServer(Url("/"));
}

UnansweredPort::~UnansweredPort()
{
    TempMachineRoot::ForgetTrustedServer(Url("/"));
    Impl& d = *m_impl;
    // Wakes the opener whether it is still waiting out its delay or already accepting, so the join
    // returns; the sockets are closed after it.
    [[maybe_unused]] ssize_t w = ::write(d.wake[1], "x", 1);
    d.opener.join();
    for (int fd : d.fillers)
        ::close(fd);
    ::close(d.listenFd);
    ::close(d.wake[0]);
    ::close(d.wake[1]);
}

std::string UnansweredPort::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + std::string(path);
}

int UnansweredPort::LateConnects() const { return m_impl->lateConnects; }

std::string Gzip(std::string_view plain)
{
    z_stream zs{};
    // Window bits of 15 + 16 ask zlib for a gzip header and trailer instead of its own. The output
    // is sized from deflateBound plus 32 bytes for a single Z_FINISH call; anything but
    // Z_STREAM_END throws.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2");
    std::string out(deflateBound(&zs, uLong(plain.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("gzip: deflate");
    return out;
}

std::string CorruptGzip(std::string_view plain)
{
    // A gzip stream ends with an 8-byte trailer, the CRC-32 then the input length, so the bytes
    // from size - 8 to size - 5 are the CRC and the length stays intact.
    std::string gz = Gzip(plain);
    // The trailer's CRC no longer matches the data: every byte inflates, and
    // the read fails at the end of the stream.
    for (size_t i = gz.size() - 8; i < gz.size() - 4; ++i)
        gz[i] = char(gz[i] ^ 0x5A);
    return gz;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name)
{
    // Whether the variable existed is remembered, so the destructor either restores the old value
    // or removes a variable that was not set before.
    if (const char* old = std::getenv(name))
        m_old = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

}  // namespace zantest
