#pragma once
// A loopback HTTP(S) server for tests: started by the test itself on
// 127.0.0.1 with a port the kernel picks, stopped when the object goes away.
// It records every request as the exact bytes received and answers each path
// with a reply the test describes, faults included.
//
// Serving a file at a path:
//
//     zantest::TestServer server;                          // plain HTTP
//     server.Serve("/plugin/cert/00.cert", zantest::Reply::Ok(certBytes));
//     std::string url = server.Url("/plugin/cert/00.cert"); // http://127.0.0.1:<port>/plugin/cert/00.cert
//     ... the code under test fetches url ...
//     ASSERT_EQ(server.Requests().size(), 1u);             // what arrived, byte for byte
//
// Packed files: Reply::Ok(zantest::Gzip(bytes)). Over TLS:
//
//     zantest::TestServer server(zantest::TestServer::Tls);
//     zantest::ScopedEnv ca("ZANVEL_CA_BUNDLE", server.CaFile()); // the client trusts the test CA
//
// The CA and the server certificate (for 127.0.0.1 and localhost) are made
// fresh for every TLS server. Paths are matched without their query; a path
// nobody serves answers 404.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zantest {

struct Reply {
    int status = 200;
    std::string reason;  // empty: the usual phrase for the status
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // extra header lines, in order

    // Faults. By default the reply carries Content-Length and the whole body.
    bool announceLength = true;                 // false: no Content-Length, the end of data is the close
    std::optional<size_t> cutAfter;             // send only this many body bytes, then close
    bool resetAtCut = false;                    // at the cut, reset the connection instead of closing it
    size_t paceBytes = 0;                       // send the body in pieces of this size ...
    int paceDelayMs = 0;                        // ... the server pausing this long before each piece
    // Silence: at the point below the server stops sending and holds the
    // connection open without a word, until the client hangs up or the hold
    // runs out; then it closes. TestServer::Silences() tells how each ended.
    enum class Silence { None, BeforeHead, InBody };
    Silence silence = Silence::None;
    size_t silentAfter = 0;                     // InBody: body bytes sent before falling silent
    int silenceHoldMs = 15000;

    static Reply Ok(std::string body);
    static Reply Status(int status, std::string body = {});
    static Reply Redirect(int status, std::string location);
    Reply& Header(std::string name, std::string value);
};

struct Request {
    std::string raw;     // every byte received for this request: head and body
    std::string method;
    std::string target;  // as sent, query included
    std::string path;    // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
    std::string body;
    std::optional<std::string> Header(std::string_view name) const;  // first match, case ignored
};

class TestServer {
public:
    enum Mode { Plain, Tls };
    explicit TestServer(Mode mode = Plain);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port><path>" ("https://" for a TLS server).
    std::string Url(std::string_view path) const;
    // The PEM file of the test CA (TLS servers only; empty otherwise).
    const std::string& CaFile() const;

    void Serve(const std::string& path, Reply reply);
    void Handle(const std::string& path, std::function<Reply(const Request&)> handler);

    std::vector<Request> Requests() const;
    void ClearRequests();

    // How each silence the server kept (see Reply::silence) ended, in the
    // order they began; one still being kept is Ongoing.
    enum class SilenceEnd { Ongoing, ClientHungUp, HoldRanOut, ServerStopped };
    std::vector<SilenceEnd> Silences() const;
    // The same, once none is Ongoing any more (at the latest when the holds
    // have run out): the server's side of a hang-up may lag the client's.
    std::vector<SilenceEnd> SettledSilences() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    uint16_t m_port = 0;
};

std::ostream& operator<<(std::ostream& out, TestServer::SilenceEnd end);

// A port on 127.0.0.1 that answers no connect: its listen queue is kept
// full, so the kernel drops every SYN and a client's connect waits on its own
// time-out. After `openAfterMs` the queue is drained and every connection is
// accepted and closed at once, so a client still trying by then gets through:
// LateConnects() counts those.
class UnansweredPort {
public:
    explicit UnansweredPort(int openAfterMs = 3000);
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    std::string Url(std::string_view path) const;
    int LateConnects() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// gzip-format bytes of `plain`, as the payment server stores packed files.
std::string Gzip(std::string_view plain);
// A gzip stream whose data is damaged past its header, so reading it fails.
std::string CorruptGzip(std::string_view plain);

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace zantest
