#pragma once
// One form POST to a program of the payment server, its reply as text.

#include "fx/CString.h"

namespace zan::net {

// The connect time-out actually used: 2000..5000 ms as given (the value read
// as unsigned), anything else 5000.
long ClampConnectTimeout(int timeoutMs);

// Reply text gathered the way the exchange has always read it: the body in
// 100-byte pieces, each appended up to its first NUL byte.
class ReplyCollector {
public:
    static constexpr size_t kChunk = 100;
    void Add(const char* bytes, size_t size);
    // Appends the last, shorter piece (call once the body is complete).
    void Finish();
    const CString& Text() const { return m_text; }

private:
    void flush();
    char m_chunk[kChunk];
    size_t m_filled = 0;
    CString m_text;
};

// Sends `data` byte for byte as the body of a POST to `url` and answers the
// trimmed reply. Failures are shown in the documented boxes and leave the
// reply empty (a transfer error keeps what had arrived before it).
CString ExchangeCgi(const char* url, const char* data, int timeoutMs);

}  // namespace zan::net
