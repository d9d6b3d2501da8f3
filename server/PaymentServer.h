#pragma once
// `zanpay-server run DIR [--port N] [--tls]`: serves a server folder on
// 127.0.0.1 until SIGINT or SIGTERM.
//
//   POST /zanwallet/ZANwallet.jsp   the merchant information reply for the posted
//                                   "mid" (an unknown or missing one: an empty reply)
//   GET  /files/<name>, /cert/<name>, /special/<name>   the plug-in folder
//   GET  /help/                     the help page (UTF-8 HTML)
//   POST /service/...               the module services (ModuleServices.h)
//   POST /approve                   the approval of a payment (approve/Approve.h)
//
// Standard output: first "listening on <url>" (the plug-in base URL, ending
// in "/"), then one line per request: "<peer> <method> <path> <status> <bytes>",
// bytes outside printable ASCII escaped as \xHH. A request whose body is over
// 1 MB is refused with 413 before it is read.

#include <filesystem>
#include <iosfwd>

namespace zan::server {

inline constexpr size_t kMaxRequestBody = 1024 * 1024;

struct RunOptions {
    std::filesystem::path dir;
    int port = 0;       // 0: a free port
    bool tls = false;
};

// Exit status: 0 stopped by a signal, 1 the folder cannot be served (a
// message on `err`).
int RunServer(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zan::server
