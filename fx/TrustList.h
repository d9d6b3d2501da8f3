#pragma once
// The trust list: the payment servers this machine accepts code, keys and
// certificates from. Everything a download installs is run or trusted
// afterwards, so a file is fetched only from below a listed prefix; a fresh
// machine root lists nothing.
//
// The list is the profile-string file ZANtrust.ini in the Windows directory,
// written only by the buyer's own tools (`zanpay trust`, `zanpay install
// --trust`). Section [TRUSTED]; every value is one prefix, the key names it
// only for the file (the tools number them):
//
//     [TRUSTED]
//     1=https://pay.example:443/plugin/
//     2=http://127.0.0.1:8080/plugin/
//
// A prefix is a scheme (http or https), a host, a port and a folder, kept in
// one normal form: scheme and host in lower case, the port always written,
// the path beginning and ending with "/". A URL is under a prefix when its
// scheme, host and port are the same and its path is the prefix's folder or
// lies below it, whole segments only: https://pay.example/app/ does not cover
// https://pay.example/application/x.
//
// Plain http supplies code only from this machine itself (127.0.0.0/8, ::1,
// localhost); anywhere else only https does, whatever the list says.

#include <string>
#include <string_view>
#include <vector>

#include "fx/CString.h"

namespace fx {

struct TrustPrefix {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case; an IPv6 address in brackets
    int port = 0;
    std::string path;    // begins and ends with "/"

    // The normal form: "<scheme>://<host>:<port><path>".
    FX_API std::string Text() const;
};

// <Windows directory>/ZANtrust.ini of the current machine root.
FX_API CString TrustListPath();

// Reads a prefix as a person or an installer writes it ("https://pay.example/plugin"
// is the folder https://pay.example:443/plugin/). False, with `why` in English
// for the command line, when the text is no URL of http or https, or carries a
// user name, a query, a fragment, a "." or ".." segment or a backslash.
FX_API bool ParseTrustPrefix(std::string_view text, TrustPrefix& out, std::string& why);
// 127.0.0.0/8, ::1 (also as an IPv4-mapped 127 address) and "localhost".
FX_API bool IsLoopbackHost(std::string_view host);
// True when the prefix may supply code: https, or http on a loopback host.
FX_API bool MaySupplyCode(const TrustPrefix& prefix);

// The prefixes of a list file in order; an entry that does not read as a
// prefix is left out, and so trusts nothing. A missing or unreadable file is
// an empty list.
struct TrustEntry {
    std::string key;
    std::string value;  // as written in the file
    bool valid = false;
    TrustPrefix prefix;  // when valid
};
FX_API std::vector<TrustEntry> ReadTrustEntries(const char* listPath);
FX_API std::vector<TrustPrefix> ReadTrustList(const char* listPath);

enum class TrustVerdict {
    Trusted,    // under a listed prefix that may supply code
    NotListed,  // under no listed prefix (or no URL one could be under)
    PlainHttp,  // plain http off this machine: no prefix can make it trusted
};
FX_API TrustVerdict CheckTrust(const char* url, const std::vector<TrustPrefix>& list);
// Against the list of the current machine root, read afresh for every call.
FX_API TrustVerdict CheckTrust(const char* url);

enum class TrustEdit { Changed, Unchanged, CannotWrite };
// Adds the prefix unless it is listed already. Makes the file (and the
// Windows directory) when missing.
FX_API TrustEdit AddTrustedPrefix(const TrustPrefix& prefix, const char* listPath);
// Removes every entry that reads as the same prefix.
FX_API TrustEdit RemoveTrustedPrefix(const TrustPrefix& prefix, const char* listPath);

}  // namespace fx
