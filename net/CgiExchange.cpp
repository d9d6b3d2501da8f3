#include "net/CgiExchange.h"

#include <cstring>

#include "fx/MessageBox.h"
#include "net/NetTexts.h"
#include "net/Transport.h"

namespace zan::net {

namespace {

constexpr const char* kStatusCaption = texts::kStatusErrorCaption;
constexpr const char* kNetworkCaption = texts::kNetworkErrorCaption;

size_t collect(char* bytes, size_t size, size_t count, void* self)
{
    static_cast<ReplyCollector*>(self)->Add(bytes, size * count);
    return size * count;
}

void showTransferError(CURLcode code, const char* errorText)
{
    CString text;
    // At most 1024 characters of the error text, as the box always showed.
    text.Format("Error : (%d) %.1024s", int(code), TransferErrorText(code, errorText).c_str());
    fx::MessageBox(nullptr, text, kNetworkCaption, fx::MB_OK);
}

}  // namespace

long ClampConnectTimeout(int timeoutMs)
{
    unsigned value = static_cast<unsigned>(timeoutMs);
    return (value >= 2000 && value <= 5000) ? long(value) : 5000L;
}

void ReplyCollector::Add(const char* bytes, size_t size)
{
    while (size) {
        size_t take = std::min(size, kChunk - m_filled);
        std::memcpy(m_chunk + m_filled, bytes, take);
        m_filled += take;
        bytes += take;
        size -= take;
        if (m_filled == kChunk)
            flush();
    }
}

void ReplyCollector::Finish()
{
    if (m_filled)
        flush();
}

void ReplyCollector::flush()
{
    // A NUL ends the text of its piece; the next piece is appended normally.
    const void* nul = std::memchr(m_chunk, '\0', m_filled);
    size_t length = nul ? size_t(static_cast<const char*>(nul) - m_chunk) : m_filled;
    m_text.Append(m_chunk, length);
    m_filled = 0;
}

CString ExchangeCgi(const char* url, const char* data, int timeoutMs)
{
    if (!data)
        data = "";
    CurlEasy curl(curl_easy_init());
    if (!curl) {
        showTransferError(CURLE_FAILED_INIT, nullptr);
        return CString();
    }
    CURLcode rc = curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, ClampConnectTimeout(timeoutMs));
    if (rc != CURLE_OK) {
        CString text;
        text.Format("Error : (%d)", int(rc));
        fx::MessageBox(nullptr, text, nullptr, fx::MB_OK);
        return CString();
    }

    // The fixed header block; "Accept:" and "Expect:" keep libcurl from
    // adding lines of its own to the request.
    const size_t length = std::strlen(data);
    CString contentLength;
    contentLength.Format("Content-Length: %zu", length);
    CurlList headers;
    if (!AppendHeader(headers, "User-Agent: ZANvelPlugin128") ||
        !AppendHeader(headers, "Content-Type: application/x-www-form-urlencoded") ||
        !AppendHeader(headers, contentLength) || !AppendHeader(headers, "Accept:") || !AppendHeader(headers, "Expect:"))
        return CString();

    char errorText[CURL_ERROR_SIZE];
    ReplyCollector reply;
    rc = ConfigureTransport(curl.get(), url, errorText);
    if (rc == CURLE_OK)
        rc = curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    if (rc == CURLE_OK)
        rc = curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(length));
    if (rc == CURLE_OK)
        rc = curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, data);
    if (rc == CURLE_OK)
        rc = curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    if (rc == CURLE_OK)
        rc = curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    // Nothing is pumped while the exchange runs; a server that stops
    // answering ends it after the stall limit like any transfer error.
    if (rc == CURLE_OK)
        rc = PerformTransfer(curl.get(), errorText);

    CString text;
    if (rc != CURLE_OK) {
        // The piece being read when the transfer broke never arrived whole.
        showTransferError(rc, errorText);
        text = reply.Text();
    } else {
        reply.Finish();
        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            CString message;
            message.Format("Error : (%ld) ", status);
            fx::MessageBox(nullptr, message, kStatusCaption, fx::MB_OK);
        } else {
            text = reply.Text();
        }
    }
    text.Trim();
    return text;
}

}  // namespace zan::net
