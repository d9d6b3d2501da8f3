#pragma once
// The demo server's own TLS identity for `run --tls`: a CA and a server
// certificate for 127.0.0.1 and localhost signed by it, made on first use
// into DIR/tls and used again afterwards (a client keeps trusting the CA):
//   DIR/tls/ca.pem       the CA certificate: what ZANVEL_CA_BUNDLE names
//   DIR/tls/ca.key       its key (0600)
//   DIR/tls/server.pem   the server certificate
//   DIR/tls/server.key   its key (0600)
// A server certificate that no longer loads, has run out or was not signed
// by the CA is made anew under the same CA.

#include <filesystem>
#include <string>

namespace zan::server {

struct TlsFiles {
    std::filesystem::path caCertificate, serverCertificate, serverKey;
};

// False with `error` set when the files can be neither used nor made.
bool EnsureTlsFiles(const std::filesystem::path& dir, TlsFiles& files, std::string& error);

}  // namespace zan::server
