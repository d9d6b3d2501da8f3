#pragma once
// Puts the crypto toolkit beside a module that needs it.

#include "fx/CString.h"
#include "fx/WinTypes.h"

namespace zan::net {

// The toolkit's address: `moduleUrl` up to and including its last "/", then
// "ZANcrypto10.dll.gz".
CString ToolkitUrl(const char* moduleUrl);

// Downloads the packed toolkit from the module's server folder straight to
// `toolkitPath` + ".gz" and unpacks it there. Failures are shown; false then.
bool FetchToolkit(const char* moduleUrl, const CString& toolkitPath, Window* parent, const Rect* placement);

}  // namespace zan::net
