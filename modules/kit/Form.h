#pragma once
// Texts of key=value pairs: the plain payment data a module leaves for the
// cipher step, the form body of a service call, and the service's reply.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zan::modkit {

// Pairs in the order they are written.
using Fields = std::vector<std::pair<std::string, std::string>>;

// "k=v&k=v" with every value exactly as it stands (the cipher step and the
// receipt read the pairs back by key; nothing is escaped).
std::string JoinPaymentData(const Fields& fields);

// The pairs of payment data as JoinPaymentData writes it, split at every
// "&" and at each part's first "=". Values are not escaped in that form, so
// a value that holds "&" does not come back whole: read back only data whose
// values cannot hold one (digits, codes, ids). Parts without "=" or with an
// empty key are skipped.
Fields SplitPaymentData(std::string_view data);

// Form encoding of one text: letters, digits and "-_.~" stay, every other
// byte (CP949 pairs included) becomes "%" and two upper-case hex digits.
std::string PercentEncode(std::string_view text);

// "k=v&k=v" with keys and values percent-encoded.
std::string FormBody(const Fields& fields);

// A service reply, one "key=value" a line ("\r\n" or "\n"): the map of the
// lines that hold a "="; the value runs to the end of its line and may hold
// "=" itself. A key given twice keeps its first value.
std::map<std::string, std::string> ParseReplyLines(std::string_view reply);

// "scheme://host[:port]" of a URL such as the plug-in base URL, without the
// path; nothing when the URL has no "scheme://host".
std::optional<std::string> ServiceOrigin(std::string_view url);

}  // namespace zan::modkit
