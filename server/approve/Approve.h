#pragma once
// The payment server's approval of what a buyer's client produced: the
// handler behind POST /approve. It trusts nothing in the form: every size,
// Base64 text, padding, key number, method name and envelope key is checked
// before use; a message that is tampered, replayed or cannot be decrypted is
// refused with a reason, and nothing is recorded.
//
// Form (the body of POST /approve, percent-decoded; values are the bytes the
// client gave, Korean text in CP949; a key read here may occur only once):
//   paymethod      "Card", "VCard", "Account", "ZANcard", "OCBPoint", "MDX",
//                  "HPP" or "Nemo", as the client reads it                   required
//   mid            the merchant that ran the payment, from the merchant's own
//                  records; a merchant the server knows                      required
//   price          the amount, decimal digits, above 0     required for a single payment
//   sessionkey     as the client reads it                  required for a single payment
//                  (empty for a plain mobile-phone payment)
//   encrypted      as the client reads it                  required for a single payment
//   realbankcode   the bank code, 2 digits                 required for "Account"
//                  ("39" is the direct transfer); else empty or at most 2 characters
//   cardcode       as the client reads it; for "ZANcard" other than "00" the
//                  card product's data must carry the same code
//   looppaycount   N, 1 to 99: a multiple payment of N items, each with
//                  mid_<i>, price_<i>, sessionkey_<i>, encrypted_<i> for
//                  i = 1..N (all required, each mid a known merchant); then
//                  price, sessionkey and encrypted are not read
//   Any other key (uid, sid, buyername, looppay, ...) is not read. The form
//   has at most 256 fields, a key at most 64 bytes, a value at most 16,384.
//   A Base64 text may have lost its "+" to a blank in a sloppy form encoding:
//   a blank counts as "+".
//
// The message ("encrypted", or each "encrypted_<i>"):
//   normal mode    "Version=4.1&PayMethod=<m>&RsaKeyNum=1&EncryptionAlgorithm=SEED-CBC&
//                   SignAlgorithm=RSAwithSHA1&Data=<Base64>", keys in this order;
//                  Version "4.0" exactly when realbankcode is "39"; <m> is
//                  paymethod, or "SSBank" for "Account" at any bank but 39.
//                  "sessionkey" is the Base64 of the 16-byte session key, RSA
//                  PKCS #1 v1.5 under the method's certificate: keys/bank39.key
//                  for "Account" at bank 39, else keys/plugin.key. Data is RC4
//                  under that key (a SEED-CBC Data, IV "GLASSFERN KITE..", is
//                  taken too), at most 8 KiB.
//   special mode   (the acceptmethod of the merchant "mid" holds "SPECIAL")
//                  "sessionkey" is the Base64 of "SRC=PI&AG=RC4:", "encrypted" the
//                  bare Base64 of the data under the key of the item's merchant,
//                  keys/<mid>.merchant. Its key never changes, so the same data
//                  for the same merchant a second time counts as a replay.
//   VCard          "Version=4.1&PayMethod=VCard&VCode=..&VQuota=..&VNoint=..&
//                   RsaKeyNum=1&EncryptAlgorithm=NONE&SignAlgorithm=SHA1WithRSAEncryption&
//                   VSessionKey=<url-encoded key>&Data=<url-encoded data>", not
//                  encrypted; VSessionKey is an unused ISP session key issued for
//                  this mid, price and card code ("sessionkey" is the same key,
//                  or it with "_SP" after it).
//   HPP, plain     the phone's window ends without a cipher step: "sessionkey"
//                  is empty and "encrypted" the module's plain data,
//                  "hnumber=..&authnumber=..&carrier=..&tid=..", whose
//                  authorisation number must be the one the transaction was
//                  confirmed with.
//   The data is "k=v&k=v" pairs (for "MDX" exactly "Mondex Payment"); a "mid"
//   or "price" in it must be the form's. "Account": the data starts with
//   "rbankcode=43", or at bank 39 is the direct form with its "ts" token.
//   Points ("price1", "price2"): the points at most the price, the card part
//   the price or the rest of it. "HPP": the data names "tid=<tid>" of a phone
//   transaction issued for this mid and price, confirmed and not yet used; a
//   "hnumber", "phone", "carrier" or "authnumber" in it is that transaction's.
//
// Answers (JSON in UTF-8: the CP949 texts are converted):
//   200 {"approved":true,"method":"<paymethod>","approval":"<8 digits>",
//        "mid":"<mid>","amount":"<price>","fields":{"<k>":"<v>",...},
//        "data":"<the decrypted payment data as it stands>"}
//   200 for a multiple payment, approved all together or not at all:
//       {"approved":true,"method":"<paymethod>","amount":"<sum of the prices>",
//        "items":[{"index":1,"approval":"..","mid":"..","amount":"..",
//                  "fields":{..},"data":".."},...]}
//   400 {"approved":false,"reason":"<what is wrong>"}   bad, tampered or undecryptable input
//   409 {"approved":false,"reason":"..."}   replay; an ISP key or phone transaction
//                                           unknown, used or unconfirmed; no merchant key
//   500 {"approved":false,"reason":"..."}   the ledger cannot be written
// A refusal records nothing; in a multiple payment its reason starts "item <i>: ".

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/ledger/Ledger.h"

namespace zan::server {

// The posted form, as cpp-httplib's Request::params holds it.
using ApproveForm = std::multimap<std::string, std::string>;

// What the approval needs to know of a merchant.
struct MerchantTerms {
    std::string acceptmethod;   // "SPECIAL" in it: the merchant's key encrypts its payments
};
// Gives the terms of a merchant id, or nothing for an unknown merchant.
using MerchantLookup = std::function<std::optional<MerchantTerms>(std::string_view mid)>;

// The payment server's private keys, read from DIR/keys as make-demo-keys
// lays them out: plugin.key and bank39.key (PEM, unencrypted) at load, and
// for the special mode <mid>.merchant (16 raw bytes) when a payment needs it.
class ServerKeys {
public:
    // Null with `error` set when a key is missing or unreadable.
    static std::unique_ptr<ServerKeys> Load(const std::filesystem::path& dir, std::string& error);
    ~ServerKeys();
    ServerKeys(const ServerKeys&) = delete;
    ServerKeys& operator=(const ServerKeys&) = delete;

    struct Impl;
    const Impl& impl() const { return *m_impl; }

private:
    explicit ServerKeys(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

struct ApproveAnswer {
    int status = 400;     // HTTP status
    std::string json;     // the body, Content-Type application/json
};

// Safe to call from several threads at once with the same keys and ledger.
ApproveAnswer Approve(const ApproveForm& form, const ServerKeys& keys, const MerchantLookup& merchants,
                      Ledger& ledger);

}  // namespace zan::server
