#pragma once
// A fresh machine root for one test: a temporary directory with windows/ and
// windows/system32/, named in ZANVEL_ROOT while the object lives,
// and a temporary directory of its own named in TMPDIR. The built
// libraries are copied into its system directory on request, as `zanpay
// install` would.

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

private:
    std::string m_path;
    std::string m_previousRoot;
    bool m_hadPreviousRoot = false;
    std::string m_tmp;
    std::string m_previousTmp;
    bool m_hadPreviousTmp = false;
};

}  // namespace zantest
