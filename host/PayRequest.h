#pragma once
// What `zanpay pay` sends and asks for: the merchant's request read from a
// file of "key=value" lines, and the result keys read back after the
// payment window, in the order of the command entry's result table.
//
// The request file: one parameter a line, the key up to the first "=", the
// value after it, escaped as zanpay's lines are (\\ \t \n \r \xHH). Blank
// lines and lines starting with "#" are skipped; a trailing CR (a CRLF file)
// is dropped. Keys and values are UTF-8, converted to code page 949 unless
// the bytes are taken raw. Keys are passed as written: the library compares
// them byte for byte and ignores any it does not know.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zan::host {

struct PayRequest {
    // In file order, in the library's code page (or raw): one command 2 each.
    std::vector<std::pair<std::string, std::string>> parameters;
    // The items a multiple payment announces: the largest "looppaycount"
    // (each one numbers its items from 1), 0 without one.
    int32_t loopPayItems = 0;
    // One "line N: why" per malformed line; the request is not sent then.
    std::vector<std::string> errors;
};

PayRequest ParsePayRequest(std::string_view text, bool raw);

// The keys command 3 is asked for, in the result table's order; the indexed
// families "sessionkey_<i>" and "encrypted_<i>" stand at their rows, one key
// per item, i = 1..loopPayItems.
std::vector<std::string> PayResultKeys(int32_t loopPayItems);

}  // namespace zan::host
