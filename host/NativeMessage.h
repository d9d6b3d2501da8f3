#pragma once
// The browser's native messaging protocol as zanpay-native speaks it: each
// message is a 32-bit length in native byte order followed by that many bytes
// of UTF-8 JSON. A request is
//     {"id": N, "call": [command, "text1", "text2"]}
// (missing texts are empty) and its answer is {"id": N, "reply": "..."} or
// {"id": N, "error": "..."}. N is an integer and is echoed as it came.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zan::host::native {

// The largest message either side may send: the browser refuses anything
// longer from a host, and a request's length is checked before a byte of it
// is read, so that a bad header cannot make the host allocate gigabytes.
inline constexpr uint32_t kMaxMessageBytes = 1024 * 1024;

// A parsed request. When `id` is empty nothing can be answered (not JSON, not
// an object, no integer id) and the connection is closed; when `error` is set
// the request is answered with it and never reaches MInterface.
struct Request {
    std::optional<std::string> id;  // the id as JSON text, ready to echo
    std::string error;              // why the request is refused
    int command = 0;
    std::string text1, text2;       // UTF-8, as they came
};

Request ParseRequest(std::string_view json);

// The answers, as JSON. `utf8` must be UTF-8; an invalid byte becomes U+FFFD,
// so the answer is always valid JSON.
std::string ReplyMessage(const std::string& id, std::string_view utf8);
std::string ErrorMessage(const std::string& id, std::string_view why);

// One message framed for the wire: the length header and the body.
std::string Frame(std::string_view body);

// Reads one message from `fd`. End of input before a header: nullopt and an
// empty `why`; a short header or body, a length over the limit or a read
// error: nullopt and `why` says what happened.
std::optional<std::string> ReadMessage(int fd, std::string& why);
// Writes all of `bytes` to `fd`; false when the reader has gone.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zan::host::native
