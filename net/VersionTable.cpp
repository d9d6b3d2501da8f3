/*
 * Reads and writes the version table's two sections through the profile-string helpers, and each
 * call finds the table's path anew.
 */
#include "net/VersionTable.h"

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/Profile.h"
#include "zan/Exports.h"

namespace zan::net {

namespace {
// Buffer size for one read, NUL included.
constexpr int kValueSize = 261;  // 260 characters and the NUL
}

CString VersionTablePath() { return fx::SystemDirectory() + "/" + zan::kVersionTable; }

bool WriteVersionEntry(const char* libraryFile, const char* buildNumber)
{
    CString path = VersionTablePath();
    // Each write clears read-only first, so a table marked read-only still takes the entry.
    fx::MakeWritable(path);
    return fx::WritePrivateProfileString("VERSION", libraryFile, buildNumber, path);
}

CString CertificateVersion(const char* code)
{
    return fx::ReadProfileString("CERTIFICATE", code, "", VersionTablePath(), kValueSize);
}

bool WriteCertificateVersion(const char* code, const char* version)
{
    CString path = VersionTablePath();
    fx::MakeWritable(path);
    return fx::WritePrivateProfileString("CERTIFICATE", code, version, path);
}

}  // namespace zan::net
