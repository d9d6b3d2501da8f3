/*
 * Checks a posted approval form and turns it into a JSON answer and a status. Approve first bounds
 * the form's size. It then reads the fixed fields, each at most once, through FormReader, looks up
 * the merchant, and builds one PostedItem, or N of them for looppaycount=N. Each item is opened
 * with approve::OpenItem and checked against the ledger for a replay. Only after every item has
 * opened does RecordPayments store them and return approval numbers. Every refusal becomes
 * {"approved":false,...} through Refused.
 */
#include "server/approve/Approve.h"

#include <cstdint>
#include <vector>

#include "server/approve/Codec.h"
#include "server/approve/Keys.h"
#include "server/approve/Message.h"

namespace zan::server {

namespace {

using approve::OpenedItem;
using approve::PostedItem;
using approve::PostedTerms;
using approve::Refusal;

// Limits checked before any field is read: the number of fields, the length of a key, the length
// of a value, and the items in a multiple payment.
constexpr size_t kMaxFields = 256;
constexpr size_t kMaxKeyBytes = 64;
constexpr size_t kMaxValueBytes = 16 * 1024;
constexpr int kMaxItems = 99;

ApproveAnswer Refused(const Refusal& refusal)
{
    // The reason goes through JsonString, so CP949 bytes in it reach the client as escaped UTF-8.
    return {refusal.status, "{\"approved\":false,\"reason\":" + approve::JsonString(refusal.reason) + "}"};
}

ApproveAnswer Refused(std::string reason, int status = 400)
{
    return Refused(Refusal{status, std::move(reason)});
}

// The form's fields, each at most once.
class FormReader {
public:
    explicit FormReader(const ApproveForm& form) : m_form(form) {}

    // The value of `key`; nothing when it is missing (and `required`) or
    // given twice, with `refusal` saying so unless it tells of an earlier fault.
    std::optional<std::string> Get(const std::string& key, bool required, Refusal& refusal) const
    {
        // count on the multimap separates a missing key (0) from a repeated one (2 or more) in one
        // lookup.
        auto count = m_form.count(key);
        if (count == 1)
            return m_form.find(key)->second;
        // An absent optional field reads as an empty string, which the caller takes as "not
        // given".
        if (count == 0 && !required)
            return std::string();
        // Only the first fault is kept, so a form with several problems reports the first field
        // read.
        if (refusal.reason.empty())
            refusal = {400, "the field \"" + key + (count ? "\" is given twice" : "\" is missing")};
        return std::nullopt;
    }

private:
    const ApproveForm& m_form;
};

// A price: decimal digits, a number above 0.
bool IsPrice(std::string_view text)
{
    // IsDecimal already refuses leading zeros such as "007" and caps the price at 12 digits, so
    // "0" is the only zero left to refuse.
    return approve::IsDecimal(text, 12) && text != "0";
}

std::string FieldsJson(const approve::Pairs& fields)
{
    std::string json = "{";
    for (const auto& [key, value] : fields) {
        // A size above 1 means a pair already follows the opening brace, so a comma is needed.
        if (json.size() > 1)
            json += ',';
        json += approve::JsonString(key) + ":" + approve::JsonString(value);
    }
    return json + "}";
}

std::string ItemJson(const PostedItem& item, const OpenedItem& opened, const std::string& approval)
{
    std::string json;
    // Index 0 marks the single payment, whose JSON carries no "index".
    if (item.index > 0)
        json += "\"index\":" + std::to_string(item.index) + ",";
    json += "\"approval\":" + approve::JsonString(approval) + ",\"mid\":" + approve::JsonString(item.mid) +
            ",\"amount\":" + approve::JsonString(item.price) + ",\"fields\":" + FieldsJson(opened.fields) +
            ",\"data\":" + approve::JsonString(opened.data);
    return json;
}

}  // namespace

ApproveAnswer Approve(const ApproveForm& form, const ServerKeys& keys, const MerchantLookup& merchants, Ledger& ledger)
{
    // The whole form is bounded before any field is looked at, so the messages below stay short.
    if (form.size() > kMaxFields)
        return Refused("the form has too many fields (" + std::to_string(form.size()) + ")");
    for (const auto& [key, value] : form) {
        if (key.size() > kMaxKeyBytes)
            return Refused("a field name is too long");
        if (value.size() > kMaxValueBytes)
            return Refused("the field \"" + key + "\" is too long (" + std::to_string(value.size()) +
                           " bytes, at most " + std::to_string(kMaxValueBytes) + ")");
    }

    FormReader reader(form);
    Refusal refusal;
    auto method = reader.Get("paymethod", true, refusal);
    auto mid = reader.Get("mid", true, refusal);
    auto loopCount = reader.Get("looppaycount", false, refusal);
    auto bankCode = reader.Get("realbankcode", false, refusal);
    auto cardCode = reader.Get("cardcode", false, refusal);
    // All five fields are read before this check, and refusal keeps the first fault among them.
    if (!method || !mid || !loopCount || !bankCode || !cardCode)
        return Refused(refusal);
    if (!approve::IsKnownMethod(*method))
        return Refused("unknown payment method \"" + method->substr(0, 40) + "\"");
    // For "Account" the bank code must be exactly two digits. Putting "1" in front lets IsDecimal
    // accept a leading zero: "05" is checked as "105". Other methods only cap the code at two
    // characters.
    if (*method == "Account" ? !(bankCode->size() == 2 && approve::IsDecimal("1" + *bankCode))
                            : bankCode->size() > 2)
        return Refused("the bank code \"realbankcode\" is malformed");
    if (cardCode->size() > 16)
        return Refused("the card code is malformed");

    // Every merchant named must be one the server knows; the special mode
    // follows the terms of the merchant that ran the payment.
    auto terms = approve::IsSafeMerchantId(*mid) && merchants ? merchants(*mid) : std::nullopt;
    // terms is empty for an unsafe id, for a lookup that is not set, and for an unknown merchant
    // alike.
    if (!terms)
        return Refused("unknown merchant");
    // Whether the special mode applies comes from the main merchant's acceptmethod and holds for
    // every item.
    PostedTerms posted{*method, *bankCode, *cardCode, terms->acceptmethod.find("SPECIAL") != std::string::npos};

    // A mobile-phone payment may come without a cipher step, so without a session key.
    const bool plainAllowed = *method == "HPP";
    std::vector<PostedItem> items;
    if (loopCount->empty()) {
        auto price = reader.Get("price", true, refusal);
        // The session key may be absent only for "HPP", which can come without a cipher step.
        auto sessionKey = reader.Get("sessionkey", !plainAllowed, refusal);
        auto encrypted = reader.Get("encrypted", true, refusal);
        if (!price || !sessionKey || !encrypted)
            return Refused(refusal);
        if (!IsPrice(*price))
            return Refused("the price is not an amount");
        items.push_back({0, *mid, *price, *sessionKey, *encrypted});
    } else {
        // IsDecimal with 2 digits and no leading zero allows only 1 to 99, so stoi below always
        // gets a valid number.
        if (!approve::IsDecimal(*loopCount, 2) || *loopCount == "0")
            return Refused("the item count \"looppaycount\" must be 1 to " + std::to_string(kMaxItems));
        const int count = std::stoi(*loopCount);
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            auto itemMid = reader.Get("mid_" + n, true, refusal);
            auto price = reader.Get("price_" + n, true, refusal);
            auto sessionKey = reader.Get("sessionkey_" + n, !plainAllowed, refusal);
            auto encrypted = reader.Get("encrypted_" + n, true, refusal);
            if (!itemMid || !price || !sessionKey || !encrypted)
                return Refused(refusal);
            // Each item's merchant must be known, but its terms are not used; posted keeps the
            // main merchant's mode.
            if (!approve::IsSafeMerchantId(*itemMid) || !merchants(*itemMid))
                return Refused("item " + n + ": unknown merchant");
            if (!IsPrice(*price))
                return Refused("item " + n + ": the price is not an amount");
            items.push_back({i, *itemMid, *price, *sessionKey, *encrypted});
        }
    }

    std::vector<OpenedItem> opened;
    std::vector<PaymentRecord> records;
    for (const PostedItem& item : items) {
        auto one = approve::OpenItem(item, posted, keys, ledger, refusal);
        if (!one) {
            if (item.index > 0)
                refusal.reason = "item " + std::to_string(item.index) + ": " + refusal.reason;
            return Refused(refusal);
        }
        // A digest already in the ledger is refused with 409 before anything of this form is
        // recorded.
        if (ledger.HasDigest(one->record.digest))
            return Refused((item.index > 0 ? "item " + std::to_string(item.index) + ": " : std::string()) +
                               "replay: this message has been approved before",
                           409);
        records.push_back(one->record);
        opened.push_back(std::move(*one));
    }

    std::string reason;
    // The answer below takes approvals by item position, one per record in the same order.
    auto approvals = ledger.RecordPayments(records, reason);
    if (!approvals)
        return Refused(reason, reason.starts_with("the ledger") ? 500 : 409);

    std::string json = "{\"approved\":true";
    // Only the single-payment form yields one item with index 0; a looppaycount of 1 still gets
    // the items array.
    if (items.size() == 1 && items[0].index == 0) {
        json += ",\"method\":" + approve::JsonString(*method) + "," + ItemJson(items[0], opened[0], (*approvals)[0]);
    } else {
        std::uint64_t sum = 0;
        // Prices have at most 12 digits and there are at most 99 items, so the sum stays below 99
        // × 10^12, far under 2^64.
        for (const PostedItem& item : items)
            sum += std::stoull(item.price);
        json += ",\"method\":" + approve::JsonString(*method) + ",\"amount\":\"" + std::to_string(sum) +
                "\",\"items\":[";
        for (size_t i = 0; i < items.size(); ++i)
            json += std::string(i ? "," : "") + "{" + ItemJson(items[i], opened[i], (*approvals)[i]) + "}";
        json += "]";
    }
    return {200, json + "}"};
}

}  // namespace zan::server
