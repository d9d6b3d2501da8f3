#pragma once
// Fetches one file of the payment server and installs it at a local path.

#include "fx/CString.h"
#include "fx/WinTypes.h"

namespace zan::net {

// How a file travels: tables and certificates as they are, everything else
// gzip-packed (".gz" on the server) and with the progress window.
bool IsPlainFile(const CString& stagingPath);
// The four modules that cannot run without the crypto toolkit.
bool NeedsToolkit(const CString& fileName);

// Answers 1 when the file is installed (and the toolkit, where one is needed,
// is present), else 0 after showing why. `url` is read only.
int InstallFile(const char* url, const char* localPath, Window* parent, const Rect* placement);

}  // namespace zan::net
