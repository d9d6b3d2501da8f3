#pragma once
// The payment server's approval of what a buyer's client produced: the
// handler behind POST /approve. It trusts nothing in the form: every size,
// Base64 text, padding, key number, method name and envelope key is checked
// before use; a message that is tampered, replayed or cannot be decrypted is
// refused with a reason, and nothing is recorded.
//
// Form (the body of POST /approve, percent-decoded; values are the bytes the
// client gave, Korean text in CP949; every key at most once):
//   mid            the merchant's id, from the merchant's own records     required
//   price          the amount, decimal digits, from the merchant's records required
//   paymethod      "Card", "VCard", "Account", "ZANcard", "OCBPoint",
//                  "MDX", "HPP" or "Nemo", as the client reads it          required
//   sessionkey     as the client reads it                     required for a single payment
//   encrypted      as the client reads it                     required for a single payment
//   realbankcode   the bank code ("Account"; "39" is the direct transfer)  required for "Account"
//   uid, sid, cardcode, cardquota, quotainterest, buyername, buyertel,
//   buyeremail, recvname, recvtel, recvpost, recvaddr, reserved1..reserved5
//                  optional; passed through to the answer's "posted"
//   looppaycount   N (1..99): a multiple payment of N items, each with
//                  sessionkey_<i>, encrypted_<i>, mid_<i>, price_<i> for
//                  i = 1..N; then sessionkey and encrypted are not read, and
//                  "price" is the sum of the items' prices
// Any other key is refused. A value is at most 8,192 bytes, the form at most
// 64 keys.
//
// The message ("encrypted"):
//   normal mode    "Version=4.1&PayMethod=<m>&RsaKeyNum=1&EncryptionAlgorithm=SEED-CBC&
//                   SignAlgorithm=RSAwithSHA1&Data=<Base64>"; Version "4.0" exactly
//                  when realbankcode is "39"; <m> is paymethod, or "SSBank" for
//                  "Account" at any bank but 39. "sessionkey" is the Base64 of the
//                  16-byte session key, RSA PKCS #1 v1.5 under the certificate of
//                  the method: keys/bank39.key for "Account" at bank 39, else
//                  keys/plugin.key. Data is RC4 under that key, or SEED-CBC
//                  (IV "GLASSFERN KITE..").
//   special mode   (the merchant's acceptmethod holds "SPECIAL") "sessionkey" is
//                  the Base64 of "SRC=PI&AG=RC4:", "encrypted" the bare Base64 of
//                  the data under the merchant's key keys/<mid>.merchant.
//   VCard          "Version=4.1&PayMethod=VCard&VCode=..&VQuota=..&VNoint=..&
//                   RsaKeyNum=1&EncryptAlgorithm=NONE&SignAlgorithm=SHA1WithRSAEncryption&
//                   VSessionKey=<url-encoded key>&Data=<url-encoded data>", not
//                  encrypted; VSessionKey must be an unused ISP session key issued
//                  for this mid and price ("sessionkey" may carry "_SP" after it).
//   HPP            the data names "tid=", a phone transaction issued for this mid
//                  and price, confirmed and not yet used.
//   The data is "k=v&k=v" pairs; a "mid" or "price" in it must match the form's.
//
// Answers (JSON, UTF-8 where the text is ASCII; other bytes are escaped as
// \u00XX of each CP949 byte so that the answer is always valid JSON):
//   200 {"approved":true,"approval":"<8 digits>","method":"<paymethod>",
//        "mid":"<mid>","amount":"<price>","fields":{"<k>":"<v>",...}}
//   200 for a multiple payment:
//       {"approved":true,"method":"<paymethod>","amount":"<sum>",
//        "items":[{"index":1,"approval":"..","mid":"..","amount":"..","fields":{..}},...]}
//   400 {"approved":false,"reason":"<what is wrong>"}   bad or tampered input
//   409 {"approved":false,"reason":"..."}               replay, used or unconfirmed service state
//   500 {"approved":false,"reason":"..."}               the ledger cannot be written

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
// lays them out: plugin.key, bank39.key (PEM, unencrypted), PI2.priv (PEM,
// pass phrase 7350), and on demand <mid>.merchant (16 raw bytes).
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
