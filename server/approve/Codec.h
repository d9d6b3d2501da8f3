#pragma once
// The text forms a payment message is made of, read strictly: every byte is
// checked before it is used, and a malformed text gives nothing.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zan::server::approve {

// Standard Base64 with "=" padding, in lines as the client writes them: line
// breaks ("\n" or "\r\n") anywhere between characters are skipped. A blank
// stands for "+", as a form decoder leaves a "+" that was not
// percent-encoded. Anything else outside the alphabet, padding in the
// middle, a length that is not a whole number of groups, or stray bits in
// the last group gives nothing.
std::optional<std::string> DecodeBase64(std::string_view text);

// The client's URL encoding undone: "+" is a blank, "%" and two hexadecimal
// digits a byte. A "%" without two hexadecimal digits gives nothing.
std::optional<std::string> DecodeUrl(std::string_view text);

using Pairs = std::vector<std::pair<std::string, std::string>>;

// "k=v&k=v" payment data. A key is letters, digits and "_", at most 64 of
// them, and occurs once. A value runs to the next "&" that starts another
// "key=": a "&" or "=" inside a value stays there, as the client puts values
// in unescaped. A key given again must have the same value (the client may
// add a part that repeats one the module wrote); it is kept once. No byte
// below 0x20 nor 0x7f anywhere, and Korean text must be whole CP949
// characters. Gives nothing for data that is not of that form; the empty
// text gives no pairs.
std::optional<Pairs> ParsePaymentData(std::string_view data);

// The value of `key` among `pairs`, or nothing.
const std::string* FindValue(const Pairs& pairs, std::string_view key);

// Decimal digits only, 1 to `maxDigits` of them, no sign, no leading zero
// unless the number is 0.
bool IsDecimal(std::string_view text, size_t maxDigits = 12);

// Lower-case hexadecimal of the bytes.
std::string Hex(std::string_view bytes);

// A JSON string literal, quotes included, of a CP949 text: converted to
// UTF-8, the JSON escapes applied, control bytes as \u00XX. A byte that is
// not CP949 becomes U+FFFD, so the answer is valid JSON whatever the client sent.
std::string JsonString(std::string_view cp949);

}  // namespace zan::server::approve
