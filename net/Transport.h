#pragma once
// What every transfer of this library shares: one libcurl handle per call,
// owned here, set up the way the payment server expects to be reached.

#include <curl/curl.h>

#include <functional>
#include <memory>

#include "fx/CString.h"

namespace zan::net {

struct CurlEasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// Appends one header line; false (the list left as it was) when out of memory.
bool AppendHeader(CurlList& list, const char* line);

// A handle with the settings every request of the system uses:
// - only http and https, the scheme decides: https goes over TLS with the
//   peer's certificate and name verified, against the system's CA store or
//   the bundle named in ZANVEL_CA_BUNDLE (else CURL_CA_BUNDLE, SSL_CERT_FILE);
// - HTTP/1.1, redirects are never followed;
// - proxies as the environment configures them (http_proxy, no_proxy, ...);
// - no signals, so a host's own handlers are left alone;
// - libcurl's error text lands in `errorText` (CURL_ERROR_SIZE bytes).
// Answers the first failing setting's code, or CURLE_OK.
CURLcode ConfigureTransport(CURL* curl, const char* url, char* errorText);

// Runs the transfer `curl` is set up for until it ends, and answers its code.
// No transfer waits without end: one that moves no byte (of the request, the
// answer's head or its body) for the stall limit of CurrentLimits() ends with
// CURLE_OPERATION_TIMEDOUT, its text in `errorText` saying so. A transfer that
// keeps moving is never cut, however slow.
// `whileWaiting` (may be empty) is called between the network's turns, at
// least every few tens of milliseconds also while nothing arrives, so that a
// caller can let its window messages through; when it answers false the
// transfer ends at once with CURLE_ABORTED_BY_CALLBACK.
CURLcode PerformTransfer(CURL* curl, char* errorText, const std::function<bool()>& whileWaiting = {});

// The text that stands for a failed transfer: libcurl's own detail when it
// gave one, else the generic text of the code.
CString TransferErrorText(CURLcode code, const char* errorText);

}  // namespace zan::net
