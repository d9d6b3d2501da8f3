#pragma once
// Fetches one URL into one local file, with or without a progress window.

#include <cstdint>

#include "fx/CString.h"

namespace zan::net {

class DownloadProgress;

class HttpDownloader {
public:
    enum Code : int {
        kNoError = 0,            // also the code after an abort request
        kCannotCreateFile = 20005,
        kBadStatus = 20006,
        kTransferFailed = 20007,
    };
    // Expected total when the server does not announce a length.
    static constexpr int64_t kUnknownTotal = 100000000;

    // True when the whole body is in `localFile`. A transfer that ends before
    // the announced length fails (kTransferFailed), and so does one whose
    // connect is not answered or whose server falls silent within the bounds
    // of CurrentLimits(). With a progress window the caller's messages are
    // let through all along, and an abort request ends the transfer at once.
    bool Download(const char* url, const char* localFile, DownloadProgress* progress);
    int ErrorCode() const { return m_errorCode; }
    // libcurl's text for a failed transfer; never shown, kept for diagnosis.
    const CString& TransferError() const { return m_transferError; }

private:
    int m_errorCode = kNoError;
    CString m_transferError;
};

}  // namespace zan::net
