#pragma once
// The version table ZANver41.tbl in the system directory: a profile-string
// file with two sections.
//   [VERSION]      one key per library file name, its build number in decimal,
//                  written by each library when it is loaded;
//   [CERTIFICATE]  one key per certificate code ("00"), its version digit.

#include "fx/CString.h"

namespace zan::net {

CString VersionTablePath();

// Records a library's build number; clears the file's read-only state first.
// False when the table cannot be written (callers ignore it).
bool WriteVersionEntry(const char* libraryFile, const char* buildNumber);

// The recorded version of a certificate, empty when none (values up to 260 bytes).
CString CertificateVersion(const char* code);
bool WriteCertificateVersion(const char* code, const char* version);

}  // namespace zan::net
