#pragma once
// A throw-away certificate authority and a server certificate it signed, made
// at run time for one TLS test server (nothing is read from disk or copied).

#include <string>

namespace zantest {

struct TestCertificates {
    std::string caPem;         // the CA certificate, for the client to trust
    std::string serverCertPem; // for 127.0.0.1 and localhost
    std::string serverKeyPem;
};

TestCertificates MakeTestCertificates();

}  // namespace zantest
