#pragma once
// The merchants the demo server knows: DIR/merchants.ini, UTF-8, one section
// per merchant id with the keys of the merchant information reply:
//
//     [demo001]
//     option=0                      1: only the methods of paymethod are offered
//     paymethod=Card:Vcard:...      the methods the merchant has a contract for
//     acceptmethod=VERIFY:NOSELF    options handed to the modules ("SPECIAL":
//                                   the merchant's own key encrypts its payments)
//     name=...                      the payment window's title
//     url=about:blank               the window's banner page
//     notice=                       read by the window, never shown
//     payco=                        handed to the modules
//
// The reply the window reads is these keys joined by "|" in code page 949.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zan::server {

struct Merchant {
    std::string id;
    // The reply's values, code page 949 bytes.
    std::string option, paymethod, acceptmethod, name, url, notice, payco;
};

// The merchant information reply: option=..|paymethod=..|acceptmethod=..|
// name=..|payco=..|notice=..|url=.. (an absent key is sent empty).
std::string MerchantInfoReply(const Merchant& merchant);

// The value of `key` in a reply as the payment window reads it: the text
// after the first "=" following the key's first occurrence, up to the next
// "|". A merchant whose reply would read back differently is refused at load.
std::string ReadReplyValue(std::string_view reply, std::string_view key);

class MerchantBook {
public:
    // Reads and checks the file; nothing with `error` set (naming the line,
    // the merchant and the key) when it cannot be used as a whole.
    static std::optional<MerchantBook> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<MerchantBook> Parse(std::string_view utf8Text, std::string& error);

    const Merchant* Find(std::string_view id) const;
    size_t size() const { return m_merchants.size(); }
    const std::map<std::string, Merchant, std::less<>>& all() const { return m_merchants; }

private:
    std::map<std::string, Merchant, std::less<>> m_merchants;
};

// A merchant id is 1 to 32 letters, digits, "_" or "-": it names a file below
// special/ and keys/, so nothing else is allowed.
bool IsMerchantId(std::string_view id);

}  // namespace zan::server
