/*
 * Keeps a CA and a server certificate under DIR/tls and reuses them while they still load and stay
 * valid. EnsureTlsFiles reads the CA pair first and makes a new one if that read fails. It then
 * keeps the server pair only if the CA's key verifies its signature; otherwise it issues a fresh
 * server key and certificate under that CA. Read requires a matching key and at least a day of
 * validity left. Write stores the key before the certificate.
 */
#include "server/TlsFiles.h"

#include <openssl/x509.h>

#include "server/DemoKeys.h"
#include "server/Files.h"

namespace zan::server {

namespace fs = std::filesystem;

namespace {

// Lifetimes in days: 3650 for the CA and 825 for the server certificate.
constexpr int kCaDays = 3650;
constexpr int kServerDays = 825;

struct Pair {
    KeyPtr key;
    CertPtr cert;
};

Pair Read(const fs::path& certFile, const fs::path& keyFile)
{
    auto certPem = ReadWholeFile(certFile);
    auto keyPem = ReadWholeFile(keyFile);
    if (!certPem || !keyPem)
        return {};
    Pair pair{ReadPrivateKeyPem(*keyPem), ReadCertificatePem(*certPem)};
    // X509_check_private_key returns 1 only when the key matches the certificate's public key, so
    // a mismatched pair is treated as absent.
    if (!pair.key || !pair.cert || X509_check_private_key(pair.cert.get(), pair.key.get()) != 1)
        return {};
    // Still valid a day from now.
    const time_t tomorrow = time(nullptr) + 24 * 3600;
    // X509_cmp_time gives 0 or less when notAfter is at or before this time tomorrow, or when it
    // fails. A certificate that expires within 24 hours is therefore replaced now.
    if (X509_cmp_time(X509_get0_notAfter(pair.cert.get()), const_cast<time_t*>(&tomorrow)) <= 0)
        return {};
    return pair;
}

bool Write(const fs::path& certFile, const fs::path& keyFile, const Pair& pair, std::string& error)
{
    const std::string keyPem = PrivateKeyPem(pair.key.get());
    const std::string certPem = CertificatePem(pair.cert.get());
    if (keyPem.empty() || certPem.empty()) {
        error = "cannot write the TLS certificates";
        return false;
    }
    // && stops at the first failure, so the certificate file is written only once its key is on
    // disk. Key files get mode 0600, certificates 0644.
    return WriteFileAtomically(keyFile, keyPem, 0600, error) && WriteFileAtomically(certFile, certPem, 0644, error);
}

// A new key with its certificate as `request` describes, written to the two
// files; `what` names it in the error when it cannot be made.
bool MakePair(CertificateRequest request, const fs::path& certFile, const fs::path& keyFile, const char* what,
              Pair& pair, std::string& error)
{
    // A null key leaves cert null, and the check below reports it like a certificate that could
    // not be made.
    pair = Pair{MakeEcKey(), nullptr};
    if (pair.key) {
        request.key = pair.key.get();
        pair.cert = MakeCertificate(request);
    }
    if (!pair.cert || !Write(certFile, keyFile, pair, error)) {
        // Write may already have set error; only a failure that left it empty gets the generic
        // message naming `what`.
        if (error.empty())
            error = std::string("cannot make the TLS ") + what;
        return false;
    }
    return true;
}

}  // namespace

bool EnsureTlsFiles(const fs::path& dir, TlsFiles& files, std::string& error)
{
    const fs::path tls = dir / "tls";
    // The folder is made with mode 0700 before anything is read from it.
    if (!MakeDirectory(tls, 0700, error))
        return false;
    files = {tls / "ca.pem", tls / "server.pem", tls / "server.key"};
    const fs::path caKeyFile = tls / "ca.key";

    Pair ca = Read(files.caCertificate, caKeyFile);
    const bool newCa = !ca.cert;
    if (newCa) {
        CertificateRequest request;
        request.commonName = "zanpay-server demo CA";
        request.days = kCaDays;
        request.ca = true;
        if (!MakePair(request, files.caCertificate, caKeyFile, "CA", ca, error))
            return false;
    }
    // A new CA means any old server certificate was signed by another key, so it is not even read.
    Pair server = newCa ? Pair{} : Read(files.serverCertificate, files.serverKey);
    // X509_verify with the CA key checks the server certificate's signature; 1 means this CA
    // signed it, so the pair is kept.
    if (server.cert && X509_verify(server.cert.get(), ca.key.get()) == 1)
        return true;
    CertificateRequest request;
    request.commonName = "127.0.0.1";
    request.days = kServerDays;
    request.altNames = "IP:127.0.0.1,DNS:localhost";
    request.issuer = ca.cert.get();
    request.issuerKey = ca.key.get();
    return MakePair(request, files.serverCertificate, files.serverKey, "server certificate", server, error);
}

}  // namespace zan::server
