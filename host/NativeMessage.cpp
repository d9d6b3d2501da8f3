#include "host/NativeMessage.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace zan::host::native {

namespace {

using Json = nlohmann::json;

// The JSON text of an integer id, or nothing when `id` is not one. 1.0 is a
// number but not an integer: echoing it back would not give the same value.
std::optional<std::string> idText(const Json& id)
{
    if (!id.is_number_integer())
        return std::nullopt;
    return id.dump();
}

// Reads a text of the call; texts reach the library as C strings, so one
// with a NUL would arrive cut short and is refused instead.
bool readText(const Json& call, size_t index, std::string& out, std::string& why)
{
    if (index >= call.size())
        return true;
    const Json& text = call[index];
    const std::string which = index == 1 ? "text1" : "text2";
    if (!text.is_string()) {
        why = "\"call\": " + which + " is not a string";
        return false;
    }
    out = text.get<std::string>();
    if (out.find('\0') != std::string::npos) {
        why = "\"call\": " + which + " contains a NUL character";
        return false;
    }
    return true;
}

void refuse(Request& request, std::string why) { request.error = std::move(why); }

}  // namespace

Request ParseRequest(std::string_view json)
{
    Request request;
    // Without exceptions: a parse failure is a discarded value, and invalid
    // UTF-8 inside a string is a parse failure too.
    const Json message = Json::parse(json.begin(), json.end(), nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return request;
    auto id = message.find("id");
    if (id == message.end() || !(request.id = idText(*id)))
        return request;

    for (const auto& [key, value] : message.items())
        if (key != "id" && key != "call") {
            refuse(request, "unknown field \"" + key + "\"");
            return request;
        }
    auto call = message.find("call");
    if (call == message.end()) {
        refuse(request, "missing field \"call\"");
        return request;
    }
    if (!call->is_array() || call->empty() || call->size() > 3) {
        refuse(request, "\"call\" is not an array of a command and at most two texts");
        return request;
    }
    const Json& command = (*call)[0];
    if (!command.is_number_integer()) {
        refuse(request, "\"call\": the command is not an integer");
        return request;
    }
    // A signed JSON integer beyond int64 is unsigned; both must fit an int.
    const bool fits = command.is_number_unsigned()
                          ? command.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                          : command.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                command.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        refuse(request, "\"call\": the command is out of range");
        return request;
    }
    request.command = static_cast<int>(command.get<int64_t>());
    readText(*call, 1, request.text1, request.error) && readText(*call, 2, request.text2, request.error);
    return request;
}

std::string ReplyMessage(const std::string& id, std::string_view utf8)
{
    return "{\"id\":" + id + ",\"reply\":" +
           Json(std::string(utf8)).dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
}

std::string ErrorMessage(const std::string& id, std::string_view why)
{
    return "{\"id\":" + id + ",\"error\":" +
           Json(std::string(why)).dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
}

std::string Frame(std::string_view body)
{
    const uint32_t length = static_cast<uint32_t>(body.size());
    std::string out(sizeof length, '\0');
    std::memcpy(out.data(), &length, sizeof length);
    out.append(body);
    return out;
}

namespace {

// Reads exactly `size` bytes unless the input ends first; answers how many came.
size_t readFully(int fd, char* out, size_t size, std::string& why)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, out + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = std::string("read error: ") + std::strerror(errno);
            return done;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace

std::optional<std::string> ReadMessage(int fd, std::string& why)
{
    why.clear();
    char header[sizeof(uint32_t)];
    const size_t got = readFully(fd, header, sizeof header, why);
    if (!why.empty())
        return std::nullopt;
    if (got == 0)
        return std::nullopt;  // the end of input, between messages
    if (got < sizeof header) {
        why = "the input ended inside a length header";
        return std::nullopt;
    }
    uint32_t length = 0;
    std::memcpy(&length, header, sizeof length);
    if (length > kMaxMessageBytes) {
        why = "a message of " + std::to_string(length) + " bytes is over the limit of " +
              std::to_string(kMaxMessageBytes);
        return std::nullopt;
    }
    std::string body(length, '\0');
    const size_t bodyGot = readFully(fd, body.data(), length, why);
    if (!why.empty())
        return std::nullopt;
    if (bodyGot < length) {
        why = "the input ended after " + std::to_string(bodyGot) + " of a message's " + std::to_string(length) +
              " bytes";
        return std::nullopt;
    }
    return body;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

}  // namespace zan::host::native
