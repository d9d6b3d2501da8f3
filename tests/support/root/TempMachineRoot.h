#pragma once
// A fresh machine root for one test: a temporary directory with windows/ and
// windows/system32/, named in ZANVEL_ROOT while the object lives,
// and a temporary directory of its own named in TMPDIR. The built
// libraries are copied into its system directory on request, as `zanpay
// install` would.
//
// The loopback test servers stand for payment servers the buyer trusts: while
// a root and a TestServer (or UnansweredPort) are both alive, the server's
// origin is on the root's trust list (windows/ZANtrust.ini), whichever of the
// two was made first, so that tests download from them as they always have.
// Tests of the trust list itself rewrite the list as they need.

#include <string>

namespace zantest {

class TempMachineRoot {
public:
    TempMachineRoot();
    ~TempMachineRoot();
    TempMachineRoot(const TempMachineRoot&) = delete;
    TempMachineRoot& operator=(const TempMachineRoot&) = delete;

    const std::string& path() const { return m_path; }
    std::string windows() const { return m_path + "/windows"; }
    std::string system32() const { return m_path + "/windows/system32"; }

    // Copies a file of the build output folder (e.g. "ZANnet.dll", or
    // "testlibs/ZANnet/ZANnet.dll") into system32 under its own file name.
    void install(const std::string& builtFile) const;
    // The build output folder: where the test binaries and the libraries are.
    static std::string buildOutputDir();

    std::string trustList() const { return windows() + "/ZANtrust.ini"; }
    // Adds a prefix ("http://127.0.0.1:<port>/") to this root's trust list.
    void trust(const std::string& prefix) const;
    // A loopback server's origin joins the trust list of every root alive now
    // or made while it is registered. Forgetting it keeps it on the lists it is on.
    static void RegisterTrustedServer(const std::string& origin);
    static void ForgetTrustedServer(const std::string& origin);

private:
    std::string m_path;
    std::string m_previousRoot;
    bool m_hadPreviousRoot = false;
    std::string m_tmp;
    std::string m_previousTmp;
    bool m_hadPreviousTmp = false;
};

}  // namespace zantest
