#pragma once
// The transfer signature ("paysign" of the payment data): binds the transfer
// the buyer confirmed to the secret that confirmed it, so that the bank,
// which receives that secret inside the same encrypted message, can tell the
// details were not changed on the way.
//
//   paysign = lower-case hex of HMAC-SHA-256(key, statement)
//   statement = "mid=<mid>&price=<price>&bankcode=<code>&account=<account>&pcid=<pcId>"
//   key = the transfer password (ZANbank41.dll), or the fingerprint
//         confirmation number (ZANbank.dll)
//
// 64 characters; values go into the statement exactly as the payment carries
// them.

#include <string>
#include <string_view>

namespace zan::bank {

struct TransferDetails {
    std::string_view mid, price, bankCode, account, pcId;
};

std::string TransferStatement(const TransferDetails& details);
// Empty only when the digest cannot be computed.
std::string TransferSignature(const TransferDetails& details, std::string_view key);

}  // namespace zan::bank
