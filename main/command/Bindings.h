#pragma once
// Calls into the sibling libraries. They are never linked: each call loads
// the sibling by file name from the system directory, looks its export up,
// calls it and releases the library again, so no handle outlives a call.
// Paths and URLs are limited to the 260 bytes (with the NUL) the protocol
// allows; one that would not fit fails the call instead of being cut.

#include "fx/CString.h"
#include "fx/WinTypes.h"
#include "zan/Records.h"

namespace zan::main {

constexpr int kPathLimit = 260;

// GetFile of ZANnet, arguments passed through: 1 when it answered non-zero,
// 0 when it answered 0 or could not be called.
int CallGetFile(char* url, const char* localPath, Window* parent, const Rect* placement);
// ConnectCgi of ZANnet: the reply, or the empty text when it reported an
// error or could not be called.
CString CallConnectCgi(const char* url, const char* data, int timeoutMs);
// LoadDLL2 of ZANcrypt32 with the records and `operation` (one of
// zan::walletop), fetching the library from "plugin_url" first when it
// is missing: 1 when LoadDLL2 was called, else 0.
int RunWalletOperation(PaySession& session, BuyerInfo& buyer, int operation);
// Records `version` under `file` in section "VERSION" of the version table:
// 1 when written.
int WriteVersionEntry(const char* file, const char* version);

}  // namespace zan::main
