#include "net/HttpDownloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "net/DownloadProgress.h"
#include "net/Limits.h"
#include "net/Transport.h"

namespace zan::net {

namespace {

constexpr long kReceiveBufferSize = 512 * 1024;

// The download target, opened only once the server answered 200, so that a
// refused request leaves an earlier file alone.
class TargetFile {
public:
    explicit TargetFile(const char* path) : m_path(path) {}
    ~TargetFile() { Close(); }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    bool Create()
    {
        // Never through a link someone left in the staging folder.
        m_fd = ::open(m_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        return m_fd >= 0;
    }
    bool Write(const char* bytes, size_t size)
    {
        while (size) {
            ssize_t w = ::write(m_fd, bytes, size);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes += w;
            size -= size_t(w);
        }
        return true;
    }
    bool Close()
    {
        if (m_fd < 0)
            return true;
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    const char* m_path;
    int m_fd = -1;
};

// One transfer, driven by libcurl's data callback.
struct Transfer {
    CURL* curl;
    const char* url;
    TargetFile file;
    DownloadProgress* progress;
    bool started = false;
    bool aborted = false;   // the progress window was asked to stop
    int failure = HttpDownloader::kNoError;
    int64_t total = 0;
    int64_t done = 0;

    // The answer's head is complete: check it and open the target.
    bool start()
    {
        started = true;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            failure = HttpDownloader::kBadStatus;
            return false;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        total = length >= 0 ? int64_t(length) : HttpDownloader::kUnknownTotal;
        if (progress) {
            progress->SetTotal(total);
            progress->SetCaptionFrom(url);
            progress->PumpMessages();
        }
        if (!file.Create()) {
            failure = HttpDownloader::kCannotCreateFile;
            return false;
        }
        return true;
    }

    bool receive(const char* bytes, size_t size)
    {
        if (!started && !start())
            return false;
        if (!file.Write(bytes, size)) {
            // A file that cannot take the data is no better than one that
            // cannot be made: nothing half-written may be installed.
            failure = HttpDownloader::kCannotCreateFile;
            return false;
        }
        done += int64_t(size);
        if (progress) {
            int percent = total > 0 ? int(std::min<int64_t>(done * 100 / total, 100)) : 100;
            progress->SetProgress(done, percent);
            if (done == total)
                progress->Close();
            if (abortRequested())
                return false;
            progress->PumpMessages();
        }
        return true;
    }

    // Between the network's turns, data or not: the window keeps drawing and
    // an abort request ends the transfer at once, not at the next chunk.
    bool wait()
    {
        if (!progress)
            return true;
        progress->PumpMessages();
        return !abortRequested();
    }

    // True (and the window closed) once someone asked the window to stop.
    bool abortRequested()
    {
        if (progress->Running())
            return false;
        aborted = true;
        progress->Close();
        return true;
    }

    static size_t onData(char* bytes, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        return transfer->receive(bytes, size * count) ? size * count : 0;
    }
};

}  // namespace

bool HttpDownloader::Download(const char* url, const char* localFile, DownloadProgress* progress)
{
    if (progress)
        progress->Open();

    CurlEasy curl(curl_easy_init());
    char errorText[CURL_ERROR_SIZE] = "";
    Transfer transfer{curl.get(), url, TargetFile(localFile), progress};
    CurlList headers;
    // Every call fetches the current file: caches on the way are bypassed.
    bool headersOk = AppendHeader(headers, "Pragma: no-cache") && AppendHeader(headers, "Cache-Control: no-cache") &&
                     AppendHeader(headers, "Accept:");

    CURLcode rc = curl && headersOk ? ConfigureTransport(curl.get(), url, errorText) : CURLE_OUT_OF_MEMORY;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(curl.get(), option, value);
    };
    set(CURLOPT_CONNECTTIMEOUT_MS, CurrentLimits().downloadConnectMs);
    set(CURLOPT_USERAGENT, "My Session");
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_HTTPGET, 1L);
    // The largest receive buffer libcurl takes: a large module arrives in few
    // pieces, so it is written, counted and pumped between far fewer times.
    set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onData);
    set(CURLOPT_WRITEDATA, &transfer);
    if (rc == CURLE_OK)
        rc = PerformTransfer(curl.get(), errorText, [&] { return transfer.wait(); });
    // An empty body never reaches the data callback.
    if (rc == CURLE_OK && !transfer.started)
        transfer.start();

    bool closed = transfer.file.Close();
    if (transfer.aborted) {
        m_errorCode = kNoError;
    } else if (transfer.failure != kNoError) {
        m_errorCode = transfer.failure;
    } else if (rc != CURLE_OK) {
        m_errorCode = kTransferFailed;
        m_transferError = TransferErrorText(rc, errorText);
    } else if (!closed) {
        m_errorCode = kCannotCreateFile;
    } else {
        return true;
    }
    if (progress)
        progress->Close();
    return false;
}

}  // namespace zan::net
