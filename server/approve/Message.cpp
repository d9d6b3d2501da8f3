/*
 * Turns one posted payment item into an opened record, or else fills a Refusal with a status (400
 * for malformed input, 409 when keys or ledger entries do not fit) and a reason. OpenItem picks
 * the path by method. VCard messages are URL-encoded and carry an ISP session key that is checked
 * against the ledger. A phone payment with no session key is plain data, proven by a confirmed
 * ledger transaction. Every other item carries a Base64 session key, either the special-mode
 * marker or an RSA-sealed 16-byte key, and its Base64 ciphertext is tried as RC4 and then as
 * SEED-CBC. Each path stores a SHA-256 digest of method, merchant, key and data. The ledger is
 * only read here.
 */
#include "server/approve/Message.h"

#include <array>
#include <cstdint>
#include <vector>

#include "server/approve/Keys.h"

namespace zan::server::approve {

namespace {

constexpr std::string_view kSpecialMarker = "SRC=PI&AG=RC4:";
// Far above what a client makes (its data is a few kilobytes), far below
// what would cost the server anything.
constexpr size_t kMaxCiphertextBytes = 8 * 1024;

constexpr std::array<std::string_view, 8> kMethods = {"Card", "VCard", "Account", "ZANcard",
                                                      "OCBPoint", "MDX", "HPP", "Nemo"};

// Always gives nothing, so every check can refuse and return in one statement; the status defaults
// to 400, for malformed input.
std::optional<OpenedItem> Refuse(Refusal& refusal, std::string reason, int status = 400)
{
    refusal.status = status;
    refusal.reason = std::move(reason);
    return std::nullopt;
}

// A minimum of 0 lets the empty text pass, as the VCard quota and interest flag may be empty.
bool IsDigits(std::string_view text, size_t minDigits, size_t maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsLowerHex(std::string_view text, size_t digits)
{
    if (text.size() != digits)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The data's amounts reach it only after IsDigits has allowed at most 12 digits, far inside 64
// bits.
std::uint64_t ToNumber(std::string_view digits)
{
    std::uint64_t n = 0;
    for (char c : digits)
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

// "k1=v1&k2=v2&...&kn=rest": the keys in exactly this order, the last value
// running to the end. Gives the values, or nothing with `missing` naming the
// first key that is not where it must be.
std::optional<std::vector<std::string>> ReadEnvelope(std::string_view text, std::initializer_list<std::string_view> keys,
                                                     std::string& missing)
{
    // Each value but the last ends at the first "&", so only the last may hold one: keys A, B over
    // "A=1&B=x&y=2" give "1" and "x&y=2".
    std::vector<std::string> values;
    size_t at = 0;
    size_t n = 0;
    for (std::string_view key : keys) {
        ++n;
        if (text.substr(at, key.size() + 1) != std::string(key) + "=") {
            missing = key;
            return std::nullopt;
        }
        at += key.size() + 1;
        if (n == keys.size()) {
            values.emplace_back(text.substr(at));
            break;
        }
        size_t end = text.find('&', at);
        // With no "&" after a value that is not last, the following key cannot be present, so that
        // key is the one named.
        if (end == std::string_view::npos) {
            missing = *(keys.begin() + n);
            return std::nullopt;
        }
        values.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return values;
}

std::string Quoted(std::string_view text)
{
    // Reasons quote what the client sent only while it is short and plain.
    std::string shown;
    // At most 40 bytes are shown and each unprintable one becomes "?", so a reason carries no
    // control bytes and no long payload.
    for (char c : text.substr(0, 40))
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40)
        shown += "...";
    return "\"" + shown + "\"";
}

// The checks every method's data shares: a "mid" or "price" it carries is
// the merchant's.
std::optional<std::string> MismatchWithMerchant(const Pairs& fields, const PostedItem& item)
{
    // Only the fields the data carries are compared; data without "mid" or "price" passes.
    if (const std::string* mid = FindValue(fields, "mid"); mid && *mid != item.mid)
        return "the payment data names another merchant (" + Quoted(*mid) + ")";
    if (const std::string* price = FindValue(fields, "price"); price && *price != item.price)
        return "the payment data names another price (" + Quoted(*price) + ")";
    return std::nullopt;
}

// The rules of each method's decrypted data; a text on a fault.
std::optional<std::string> MethodDataFault(const std::string& data, const Pairs& fields, const PostedItem& item,
                                           const PostedTerms& terms)
{
    if (terms.method == "MDX")
        return std::nullopt;   // checked when opened: exactly the Mondex text
    if (auto fault = MismatchWithMerchant(fields, item))
        return fault;
    // The direct transfer (bank code 39) needs bank code 39, an account and a 40-character "ts".
    // Any other account transfer must name bank 43 as its very first pair; front() has a pair to
    // read, as empty data was refused before this is called.
    if (terms.method == "Account") {
        const std::string* code = FindValue(fields, "rbankcode");
        if (terms.bankCode == "39") {
            const std::string* ts = FindValue(fields, "ts");
            if (!code || *code != "39" || !FindValue(fields, "rbankaccount") || !ts || ts->size() != 40)
                return std::string("the direct account transfer's data is not complete");
        } else if (!code || *code != "43" || fields.front().first != "rbankcode") {
            return std::string("the account transfer's data does not start with its bank code");
        }
    }
    // This applies only to a card product whose card code is neither empty nor "00"; the data must
    // repeat that code and carry a price.
    if (terms.method == "ZANcard" && !terms.cardCode.empty() && terms.cardCode != "00") {
        const std::string* code = FindValue(fields, "cardcode");
        if (!code || *code != terms.cardCode || !FindValue(fields, "price"))
            return std::string("the card product's data does not match its card code");
    }
    // The points part: the points never exceed the price, and the card pays
    // either the whole price or the rest of it.
    if (const std::string* points = FindValue(fields, "price2")) {
        const std::string* card = FindValue(fields, "price1");
        if (!card || !IsDigits(*card, 1, 12) || !IsDigits(*points, 1, 12))
            return std::string("the points part's amounts are not numbers");
        std::uint64_t price = ToNumber(item.price), p1 = ToNumber(*card), p2 = ToNumber(*points);
        // p2 > price is tested first, so price - p2 cannot wrap. With price 10000 and price2 3000,
        // price1 must be 10000 or 7000; a price2 of 12000 is refused.
        if (p2 > price || (p1 != price && p1 != price - p2))
            return std::string("the points part's amounts do not add up to the price");
    }
    (void)data;
    return std::nullopt;
}

// Decrypted bytes that are well-formed payment data of the method, or nothing.
std::optional<Pairs> AsPaymentData(const std::string& plain, const PostedTerms& terms)
{
    // The one method whose plain text is fixed: the exact text gives empty pairs, and anything
    // else gives nothing.
    if (terms.method == "MDX")
        return plain == "Mondex Payment" ? std::optional<Pairs>(Pairs{}) : std::nullopt;
    // The parse is strict and empty data is refused, so it is this refusal that sends OpenItem
    // from RC4 on to SEED-CBC.
    auto pairs = ParsePaymentData(plain);
    if (!pairs || pairs->empty())
        return std::nullopt;
    return pairs;
}

// The phone transaction the data names, if it may carry this payment: issued
// for this merchant and price, confirmed, unused, and the data's phone,
// carrier and authorisation number (required when `needCode`) its own.
std::optional<std::string> UsablePhoneTransaction(const Pairs& fields, const PostedItem& item, Ledger& ledger,
                                                  bool needCode, Refusal& refusal)
{
    // Fills the caller's refusal in place and gives nothing, so each check below only has to
    // return.
    auto refuse = [&](std::string reason, int status) -> std::optional<std::string> {
        refusal = {status, std::move(reason)};
        return std::nullopt;
    };
    const std::string* tid = FindValue(fields, "tid");
    if (!tid)
        return refuse("the phone payment names no transaction", 400);
    auto transaction = ledger.FindPhoneTransaction(*tid);
    // An unknown, unconfirmed or used transaction, or one for another merchant or price, is a
    // conflict (409); a missing tid is malformed input (400).
    if (!transaction)
        return refuse("the phone transaction is unknown", 409);
    if (!transaction->confirmed)
        return refuse("the phone transaction is not confirmed", 409);
    if (transaction->used)
        return refuse("the phone transaction has been used", 409);
    if (transaction->mid != item.mid || transaction->price != item.price)
        return refuse("the phone transaction was made for another merchant or price", 409);
    // Each phone field name is checked when present; an absent one is not required.
    for (const char* key : {"hnumber", "phone"})
        if (const std::string* phone = FindValue(fields, key); phone && *phone != transaction->phone)
            return refuse("the phone payment names another phone than its transaction", 409);
    if (const std::string* carrier = FindValue(fields, "carrier"); carrier && *carrier != transaction->carrier)
        return refuse("the phone payment names another carrier than its transaction", 409);
    const std::string* code = FindValue(fields, "authnumber");
    // With needCode the authorisation number must be present; without it, a number that is present
    // must still match.
    if ((needCode && !code) || (code && *code != transaction->code))
        return refuse("the phone payment's authorisation number is not its transaction's", 409);
    return *tid;
}

// The mobile phone's window ends without a cipher step: "encrypted" is the
// module's plain data, and the ledger's confirmed transaction is the proof.
std::optional<OpenedItem> OpenPlainPhone(const PostedItem& item, const ServerKeys& keys, Ledger& ledger,
                                         Refusal& refusal)
{
    // The posted text itself is the payment data; no Base64 decoding or decryption is applied.
    auto fields = ParsePaymentData(item.encrypted);
    if (!fields || fields->empty())
        return Refuse(refusal, "the phone payment's data is not payment data");
    if (auto fault = MismatchWithMerchant(*fields, item))
        return Refuse(refusal, *fault);
    // The authorisation number is required here, as no key stands behind this data.
    auto tid = UsablePhoneTransaction(*fields, item, ledger, true, refusal);
    if (!tid)
        return std::nullopt;
    OpenedItem opened;
    opened.data = item.encrypted;
    opened.fields = std::move(*fields);
    opened.record.mid = item.mid;
    opened.record.method = "HPP";
    opened.record.amount = item.price;
    opened.record.fields = item.encrypted;
    opened.record.phoneTid = *tid;
    // The empty line stands where other paths put the session key, so every digest keeps the
    // layout method, merchant, key, data.
    opened.record.digest = Hex(keys.impl().ciphers->Sha256("HPP\n" + item.mid + "\n\n" + item.encrypted));
    return opened;
}

std::optional<OpenedItem> OpenVCard(const PostedItem& item, const PostedTerms& terms, const ServerKeys& keys,
                                    Ledger& ledger, Refusal& refusal)
{
    std::string missing;
    // Data is the last key so it may hold "&"; each other envelope value ends at its first "&".
    auto v = ReadEnvelope(item.encrypted,
                          {"Version", "PayMethod", "VCode", "VQuota", "VNoint", "RsaKeyNum", "EncryptAlgorithm",
                           "SignAlgorithm", "VSessionKey", "Data"},
                          missing);
    if (!v)
        return Refuse(refusal, "the VCard message lacks \"" + missing + "\" where it belongs");
    const std::string& version = (*v)[0];
    const std::string& method = (*v)[1];
    const std::string& code = (*v)[2];
    const std::string& quota = (*v)[3];
    const std::string& noint = (*v)[4];
    const std::string& keyNum = (*v)[5];
    const std::string& algorithm = (*v)[6];
    const std::string& sign = (*v)[7];
    const std::string& sessionText = (*v)[8];
    const std::string& dataText = (*v)[9];
    if (version != "4.1" || method != "VCard")
        return Refuse(refusal, "the VCard message's version or method is wrong");
    if (keyNum != "1")
        return Refuse(refusal, "unknown RsaKeyNum " + Quoted(keyNum));
    if (algorithm != "NONE" || sign != "SHA1WithRSAEncryption")
        return Refuse(refusal, "the VCard message names unknown algorithms");
    // The quota may be empty or up to two digits, and the interest flag empty or one digit.
    if (!IsDigits(code, 1, 16) || !IsDigits(quota, 0, 2) || !IsDigits(noint, 0, 1))
        return Refuse(refusal, "the VCard card code, quota or interest flag is malformed");
    auto sessionKey = DecodeUrl(sessionText);
    auto data = DecodeUrl(dataText);
    if (!sessionKey || !data)
        return Refuse(refusal, "the VCard message's URL encoding is broken");
    // The decoded key must be exactly 32 lower-case hex digits before it is used for the ledger
    // lookup.
    if (!IsLowerHex(*sessionKey, 32))
        return Refuse(refusal, "the VCard session key is not an ISP session key");
    // The client adds "_SP" to its own field in the special mode, not to the message.
    if (item.sessionKey != *sessionKey && item.sessionKey != *sessionKey + "_SP")
        return Refuse(refusal, "the posted session key is not the message's");
    auto fields = ParsePaymentData(*data);
    if (!fields)
        return Refuse(refusal, "the VCard data is not payment data");
    if (auto fault = MismatchWithMerchant(*fields, item))
        return Refuse(refusal, *fault);
    auto session = ledger.FindIspSession(*sessionKey);
    if (!session)
        return Refuse(refusal, "the ISP session key is unknown", 409);
    if (session->used)
        return Refuse(refusal, "the ISP session key has been used", 409);
    if (session->mid != item.mid || session->price != item.price)
        return Refuse(refusal, "the ISP session key was issued for another merchant or price", 409);
    // The client rewrites its card code after the message is made.
    std::string rewritten = code.starts_with("0002") ? "06" : code.starts_with("0001") ? "11" : code;
    if (session->cardcode != code && session->cardcode != rewritten)
        return Refuse(refusal, "the ISP session key was issued for another card", 409);
    (void)terms;

    OpenedItem opened;
    opened.data = *data;
    opened.fields = std::move(*fields);
    opened.record.mid = item.mid;
    opened.record.method = "VCard";
    opened.record.amount = item.price;
    opened.record.fields = *data;
    opened.record.ispSessionKey = *sessionKey;
    // The 32-digit key text goes into the digest as it is, not as decoded bytes.
    opened.record.digest =
        Hex(keys.impl().ciphers->Sha256("VCard\n" + item.mid + "\n" + *sessionKey + "\n" + *data));
    return opened;
}

}  // namespace

bool IsKnownMethod(std::string_view method)
{
    for (std::string_view known : kMethods)
        if (method == known)
            return true;
    return false;
}

std::optional<OpenedItem> OpenItem(const PostedItem& item, const PostedTerms& terms, const ServerKeys& keys,
                                   Ledger& ledger, Refusal& refusal)
{
    // VCard goes first and has its own envelope, so it never reaches the Base64 session key below.
    if (terms.method == "VCard")
        return OpenVCard(item, terms, keys, ledger, refusal);
    // Without a cipher step there is no session key.
    if (terms.method == "HPP" && item.sessionKey.empty())
        return OpenPlainPhone(item, keys, ledger, refusal);

    const ServerKeys::Impl& k = keys.impl();
    auto sealedKey = DecodeBase64(item.sessionKey);
    if (!sealedKey || sealedKey->empty())
        return Refuse(refusal, "the session key is not Base64");
    // The decoded key either equals the fixed marker or is taken as an RSA block; the merchant's
    // setting decides which it must be, and a mismatch either way is refused.
    const bool marker = *sealedKey == kSpecialMarker;
    if (marker != terms.special)
        return Refuse(refusal, terms.special ? "the merchant takes only special-mode payments"
                                             : "a special-mode payment for a merchant that does not take them");

    std::string sessionKey;
    std::string dataText;
    // Special mode: the merchant's 16-byte file key is the session key, and the whole posted text
    // is the Base64 ciphertext, with no envelope.
    if (terms.special) {
        auto merchantKey = k.MerchantKey(item.mid);
        if (!merchantKey)
            return Refuse(refusal, "the server has no key for merchant " + Quoted(item.mid), 409);
        sessionKey = *merchantKey;
        dataText = item.encrypted;
    } else {
        std::string missing;
        auto v = ReadEnvelope(item.encrypted,
                              {"Version", "PayMethod", "RsaKeyNum", "EncryptionAlgorithm", "SignAlgorithm", "Data"},
                              missing);
        if (!v)
            return Refuse(refusal, "the message lacks \"" + missing + "\" where it belongs");
        // Bank code 39 demands version 4.0 whatever the method, and all else 4.1; a non-direct
        // account transfer names itself "SSBank".
        const bool direct = terms.bankCode == "39";
        if ((*v)[0] != (direct ? "4.0" : "4.1"))
            return Refuse(refusal, "the message's version " + Quoted((*v)[0]) + " does not fit its bank code");
        const std::string expectedMethod = terms.method == "Account" && !direct ? "SSBank" : terms.method;
        if ((*v)[1] != expectedMethod)
            return Refuse(refusal, "the message's method " + Quoted((*v)[1]) + " is not the posted one");
        if ((*v)[2] != "1")
            return Refuse(refusal, "unknown RsaKeyNum " + Quoted((*v)[2]));
        if ((*v)[3] != "SEED-CBC" || (*v)[4] != "RSAwithSHA1")
            return Refuse(refusal, "the message names unknown algorithms");
        dataText = (*v)[5];
        // The direct account transfer is sealed for the bank's certificate.
        const approve::PrivateKey& privateKey = terms.method == "Account" && direct ? *k.bank39 : *k.plugin;
        // Decrypt checks this too; checking here first gives this case its own reason.
        if (sealedKey->size() != privateKey.BlockBytes())
            return Refuse(refusal, "the session key has the wrong size for the method's key");
        auto opened = privateKey.Decrypt(*sealedKey);
        // The unsealed key must have the same 16-byte length that special-mode keys have.
        if (!opened || opened->size() != kSessionKeyBytes)
            return Refuse(refusal, "the session key does not decrypt with the method's key");
        sessionKey = *opened;
    }

    auto ciphertext = DecodeBase64(dataText);
    if (!ciphertext || ciphertext->empty())
        return Refuse(refusal, "the data is not Base64");
    // The limit is applied to the decoded bytes, before either cipher runs.
    if (ciphertext->size() > kMaxCiphertextBytes)
        return Refuse(refusal, "the data is too long (" + std::to_string(ciphertext->size()) + " bytes)");

    // The client encrypts with RC4; a SEED-CBC message, told apart by its
    // padding and its form, is taken as well.
    std::string plain = k.ciphers->Rc4(sessionKey, *ciphertext);
    auto fields = AsPaymentData(plain, terms);
    if (!fields) {
        // SEED-CBC is tried only when the RC4 text does not parse. It refuses lengths that are not
        // whole blocks and bad padding, and what it gives must still parse.
        if (auto seed = k.ciphers->SeedCbcDecrypt(sessionKey, *ciphertext)) {
            plain = std::move(*seed);
            fields = AsPaymentData(plain, terms);
        }
    }
    if (!fields)
        return Refuse(refusal, "the data does not decrypt to payment data (tampered, or under another key)");
    if (auto fault = MethodDataFault(plain, *fields, item, terms))
        return Refuse(refusal, *fault);

    OpenedItem opened;
    // Only phone payments consult the ledger on this path, and here an authorisation number is
    // checked only if the data carries one.
    if (terms.method == "HPP") {
        auto tid = UsablePhoneTransaction(*fields, item, ledger, false, refusal);
        if (!tid)
            return std::nullopt;
        opened.record.phoneTid = *tid;
    }
    opened.data = plain;
    opened.fields = std::move(*fields);
    opened.record.mid = item.mid;
    opened.record.method = terms.method;
    opened.record.amount = item.price;
    opened.record.fields = plain;
    // The raw 16 key bytes enter the digest, so the same data under another key gives another
    // digest.
    opened.record.digest =
        Hex(k.ciphers->Sha256(terms.method + "\n" + item.mid + "\n" + sessionKey + "\n" + plain));
    return opened;
}

}  // namespace zan::server::approve
