/*
 * Builds and drives the libcurl transfers. ConfigureTransport fills an easy handle, then
 * PerformTransfer attaches it to a private multi handle and loops through libcurl's work, the
 * stall check, the caller's callback and a short poll until the transfer ends. The error buffer is
 * cleared at set-up, so TransferErrorText falls back to the generic text when libcurl wrote no
 * detail.
 */
#include "net/Transport.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "net/Limits.h"

namespace zan::net {

bool AppendHeader(CurlList& list, const char* line)
{
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (!grown)
        return false;
    // Once the list is non-empty, curl_slist_append hands back the same head, so releasing first
    // keeps reset from freeing the list it was just given.
    list.release();
    list.reset(grown);
    return true;
}

namespace {
const char* caBundleFromEnvironment()
{
    // The names are checked in this order, and one that is set but empty is skipped, so the next
    // name or the system store applies.
    for (const char* name : {"ZANVEL_CA_BUNDLE", "CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return nullptr;
}
}  // namespace

CURLcode ConfigureTransport(CURL* curl, const char* url, char* errorText)
{
    errorText[0] = '\0';
    CURLcode rc = CURLE_OK;
    // Once a setting fails the later ones are skipped, so rc keeps the first failing code.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_URL, url ? url : "");
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_DEFAULT_PROTOCOL, "http");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* bundle = caBundleFromEnvironment())
        set(CURLOPT_CAINFO, bundle);
    return rc;
}

namespace {

// Longest single wait for the network: how soon a stall is noticed and how
// often a waiting caller gets its turn.
constexpr int kWaitSliceMs = 40;

// The clock is monotonic, so a change of the wall clock neither fires nor delays a stall.
int64_t nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// The easy handle is taken out of the multi handle whatever way the transfer
// ends, before the multi handle is cleaned up.
class MultiMember {
public:
    MultiMember(CURLM* multi, CURL* curl) : m_multi(multi), m_curl(curl)
    {
        m_added = curl_multi_add_handle(multi, curl) == CURLM_OK;
    }
    // A failed add leaves m_added false, so nothing is removed.
    ~MultiMember()
    {
        if (m_added)
            curl_multi_remove_handle(m_multi, m_curl);
    }
    MultiMember(const MultiMember&) = delete;
    MultiMember& operator=(const MultiMember&) = delete;
    bool Added() const { return m_added; }

private:
    CURLM* m_multi;
    CURL* m_curl;
    bool m_added;
};

// Notices when no byte has moved for the stall limit.
class StallWatch {
public:
    StallWatch(CURL* curl, long limitMs) : m_curl(curl), m_limitMs(limitMs), m_lastMove(nowMs()) {}

    bool Stalled()
    {
        const int64_t moved = bytesMoved();
        const int64_t now = nowMs();
        if (moved != m_moved) {
            m_moved = moved;
            m_lastMove = now;
            return false;
        }
        // Example with the 30000 ms default: counts stuck at 1200 bytes from 10000 ms to 40000 ms
        // report a stall, and any new byte restarts the wait.
        return now - m_lastMove >= m_limitMs;
    }

private:
    int64_t bytesMoved() const
    {
        curl_off_t down = 0, up = 0;
        long head = 0;
        curl_easy_getinfo(m_curl, CURLINFO_SIZE_DOWNLOAD_T, &down);
        curl_easy_getinfo(m_curl, CURLINFO_SIZE_UPLOAD_T, &up);
        // Header bytes count too, so a server that is still sending its head is moving.
        curl_easy_getinfo(m_curl, CURLINFO_HEADER_SIZE, &head);
        return int64_t(down) + int64_t(up) + head;
    }

    CURL* m_curl;
    long m_limitMs;
    int64_t m_lastMove;
    int64_t m_moved = 0;
};

CURLcode finishedCode(CURLM* multi)
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    return CURLE_OK;
}

}  // namespace

CURLcode PerformTransfer(CURL* curl, char* errorText, const std::function<bool()>& whileWaiting)
{
    CurlMulti multi(curl_multi_init());
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    MultiMember member(multi.get(), curl);
    if (!member.Added())
        return CURLE_FAILED_INIT;

    const long stallMs = CurrentLimits().stallMs;
    StallWatch watch(curl, stallMs);
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
        // This is checked before the stall and the callback, so a transfer that has ended is never
        // reported as stalled or aborted.
        if (!running)
            return finishedCode(multi.get());
        if (watch.Stalled()) {
            std::snprintf(errorText, CURL_ERROR_SIZE, "Operation timed out: no data moved for %ld milliseconds",
                          stallMs);
            return CURLE_OPERATION_TIMEDOUT;
        }
        if (whileWaiting && !whileWaiting())
            return CURLE_ABORTED_BY_CALLBACK;
        // With no extra descriptors this waits at most kWaitSliceMs or until libcurl has work,
        // which bounds how late a stall or the callback comes.
        if (curl_multi_poll(multi.get(), nullptr, 0, kWaitSliceMs, nullptr) != CURLM_OK)
            return CURLE_OUT_OF_MEMORY;
    }
}

CString TransferErrorText(CURLcode code, const char* errorText)
{
    if (errorText && *errorText)
        return CString(errorText);
    return CString(curl_easy_strerror(code));
}

}  // namespace zan::net
