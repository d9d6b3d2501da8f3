#pragma once
// What `zanpay trust` and `zanpay install --trust` share: a prefix read from
// the command line and the edits of the machine root's trust list, with the
// messages a person or an installer script sees.

#include <cstdio>
#include <string>

#include "fx/TrustList.h"

namespace zan::host {

// Reads a prefix to add. False after printing "zanpay <subcommand>: ..." to
// `err` when it is no URL prefix, or is plain http off this machine (which
// could never supply code, so it is refused rather than listed).
bool ReadPrefixToAdd(const char* subcommand, const std::string& text, fx::TrustPrefix& out, std::FILE* err);
// Adds to the current root's list: prints "trusted <prefix>" (or "already
// trusted <prefix>") to `out` and answers 0, or an error and 1.
int AddTrust(const char* subcommand, const fx::TrustPrefix& prefix, std::FILE* out, std::FILE* err);

}  // namespace zan::host
