#pragma once
// One payment message opened as the payment server must: its envelope read
// key by key, its session key recovered, its data decrypted and checked
// against what the merchant and the ledger know. A message that fails any
// check gives a refusal and nothing else.

#include <string>

#include "server/approve/Approve.h"
#include "server/approve/Codec.h"

namespace zan::server::approve {

struct Refusal {
    int status = 400;
    std::string reason;
};

// One payment as posted: the whole message of a single payment, or one item
// of a multiple payment.
struct PostedItem {
    int index = 0;            // 1.. in a multiple payment, 0 for a single one
    std::string mid;
    std::string price;        // checked decimal
    std::string sessionKey;
    std::string encrypted;
};

// What the whole form says about every item.
struct PostedTerms {
    std::string method;       // "paymethod", one of the known codes
    std::string bankCode;     // "realbankcode", may be empty
    std::string cardCode;     // "cardcode", may be empty
    bool special = false;     // the merchant's acceptmethod holds "SPECIAL"
};

struct OpenedItem {
    std::string data;         // the decrypted payment data, as it stands
    Pairs fields;             // the same, as pairs (none for Mondex)
    PaymentRecord record;     // ready for the ledger
};

// Either the opened item (and `refusal` untouched) or nothing with `refusal` set.
std::optional<OpenedItem> OpenItem(const PostedItem& item, const PostedTerms& terms, const ServerKeys& keys,
                                   Ledger& ledger, Refusal& refusal);

// The methods the client knows.
bool IsKnownMethod(std::string_view method);

}  // namespace zan::server::approve
