/*
 * Builds the merchant information reply from a merchant's fields and loads the merchants file into
 * a book keyed by id. One key table drives both directions: MerchantInfoReply walks it to write
 * each field, and Parse walks it to find the field an INI key fills. Parse then builds each
 * merchant's reply and reads every value back with ReadReplyValue, refusing the whole file at the
 * first merchant whose reply would read differently. Load defers to LoadSettingsFile with this
 * type.
 */
#include "server/Merchants.h"

#include <array>

#include "server/Charset.h"
#include "server/IniFile.h"

namespace zan::server {

namespace {

// The reply's keys in the order they are sent. A key must not occur inside
// an earlier part of the reply, or the window would read it there: "name"
// and "url" come late, after the fixed method texts.
struct ReplyKey {
    std::string_view key;
    // A pointer to member, so one entry both names the reply key and selects the Merchant string
    // it is written from in MerchantInfoReply or read into in Parse.
    std::string Merchant::*field;
};
// Seven entries: every string field of Merchant except id.
const std::array<ReplyKey, 7> kReplyKeys{{{"option", &Merchant::option},
                                          {"paymethod", &Merchant::paymethod},
                                          {"acceptmethod", &Merchant::acceptmethod},
                                          {"name", &Merchant::name},
                                          {"payco", &Merchant::payco},
                                          {"notice", &Merchant::notice},
                                          {"url", &Merchant::url}}};

}  // namespace

bool IsMerchantId(std::string_view id)
{
    // Only ASCII letters, digits, '_' and '-' pass, so '.', '/', spaces and any non-ASCII byte
    // fail. For example "demo001" passes and "demo.001" does not.
    if (id.empty() || id.size() > 32)
        return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string MerchantInfoReply(const Merchant& merchant)
{
    std::string reply;
    // Pairs are joined in table order with '|' between them and none at the ends. An empty field
    // still sends its key: a merchant with only option "0" gives
    // "option=0|paymethod=|acceptmethod=|name=|payco=|notice=|url=".
    for (const ReplyKey& k : kReplyKeys) {
        if (!reply.empty())
            reply += '|';
        reply += k.key;
        reply += '=';
        reply += merchant.*k.field;
    }
    return reply;
}

std::string ReadReplyValue(std::string_view reply, std::string_view key)
{
    // The first occurrence anywhere in the reply, not only at the start of a pair, so a key's name
    // inside an earlier value is found first.
    const size_t at = reply.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::string_view tail = reply.substr(at);
    const size_t eq = tail.find('=');
    if (eq == std::string_view::npos)
        return {};
    const size_t bar = tail.find('|');
    // A '|' before the '=' means the match had no '=' of its own within its pair, so the key reads
    // as empty.
    if (bar != std::string_view::npos && bar < eq)
        return {};
    // With no '|' after the '=', the value runs to the end of the reply, which is how the last
    // key, url, is read.
    return std::string(tail.substr(eq + 1, bar == std::string_view::npos ? std::string_view::npos : bar - eq - 1));
}

std::optional<MerchantBook> MerchantBook::Parse(std::string_view utf8Text, std::string& error)
{
    IniParse parsed = ParseIni(utf8Text);
    if (!parsed.file) {
        error = parsed.error;
        return std::nullopt;
    }
    MerchantBook book;
    for (const IniSection& section : parsed.file->sections) {
        const std::string where = "merchant [" + section.name + "]";
        if (!IsMerchantId(section.name)) {
            error = where + ": an id is 1 to 32 letters, digits, _ or -";
            return std::nullopt;
        }
        Merchant merchant;
        merchant.id = section.name;
        for (const auto& [key, value] : section.entries) {
            std::string* field = nullptr;
            for (const ReplyKey& k : kReplyKeys)
                if (EqualsIgnoringCase(key, k.key))
                    field = &(merchant.*k.field);
            if (!field) {
                error = where + ": unknown key " + key;
                return std::nullopt;
            }
            auto cp949 = Utf8ToCp949(value);
            if (!cp949) {
                error = where + ": " + key + " is not UTF-8 text code page 949 can hold";
                return std::nullopt;
            }
            *field = std::move(*cp949);
        }
        // Checked after conversion. An empty option passes, since find_first_not_of finds nothing
        // in an empty string.
        if (merchant.option.find_first_not_of("0123456789") != std::string::npos) {
            error = where + ": option is a decimal number";
            return std::nullopt;
        }
        // A round trip: the reply is built exactly as it would be sent and each value is read back
        // as the window reads it. A notice containing "url" is caught here, because the search for
        // url would stop inside notice.
        const std::string reply = MerchantInfoReply(merchant);
        for (const ReplyKey& k : kReplyKeys) {
            if (ReadReplyValue(reply, k.key) != merchant.*k.field) {
                error = where + ": the payment window would misread " + std::string(k.key) +
                        " (a value holds \"|\" or the name of a key)";
                return std::nullopt;
            }
        }
        // Checked last, so a section named twice is reported only after the repeat has passed
        // every other check.
        if (book.Find(merchant.id)) {
            error = where + ": named twice";
            return std::nullopt;
        }
        book.m_merchants.emplace(merchant.id, std::move(merchant));
    }
    return book;
}

std::optional<MerchantBook> MerchantBook::Load(const std::filesystem::path& file, std::string& error)
{
    return LoadSettingsFile<MerchantBook>(file, error);
}

const Merchant* MerchantBook::Find(std::string_view id) const
{
    auto it = m_merchants.find(id);
    return it == m_merchants.end() ? nullptr : &it->second;
}

}  // namespace zan::server
