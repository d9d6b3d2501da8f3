/*
 * Answers the form requests the payment modules send. Handle parses the body into fields and
 * dispatches by path to one handler per service; each handler validates its fields, compares
 * secrets with the configured settings and replies with key=value lines. ISP authentication and
 * the phone request record a session or transaction in the shared ledger under a random hex key.
 * Status and confirm look that transaction up again by tid, and the time elapsed since the request
 * decides whether the ARS call counts as answered. The merchant book and ledger are held by
 * reference and must outlive the services.
 */
#include "server/ModuleServices.h"

#include <openssl/rand.h>

#include <chrono>

#include "server/FormFields.h"
#include "server/ServerTexts.h"

namespace zan::server {

namespace {

constexpr const char* kOk = "0000";
constexpr const char* kLedgerFailure = "9999";

// A refusal carries only its code line and no other fields.
std::string Refusal(const char* code) { return std::string("result=") + code + "\n"; }

// Success({{"tid","ab12"}}) gives "result=0000\ntid=ab12\n", and Success({}) gives the result line
// alone.
std::string Success(std::initializer_list<std::pair<const char*, std::string>> values)
{
    std::string body = std::string("result=") + kOk + "\n";
    for (const auto& [key, value] : values)
        body += std::string(key) + "=" + value + "\n";
    return body;
}

const std::string* Field(const std::map<std::string, std::string>& in, const char* key)
{
    auto it = in.find(key);
    return it == in.end() ? nullptr : &it->second;
}

// `bytes` random bytes as lower-case hex; empty when the random source fails.
std::string RandomHex(size_t bytes)
{
    // A request for more than 32 bytes returns empty instead of overrunning the buffer. The
    // callers ask for 16 bytes (32 hex characters) and 8 bytes (16).
    unsigned char buffer[32];
    if (bytes > sizeof buffer || RAND_bytes(buffer, int(bytes)) != 1)
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        // The high nibble comes first, so byte 0xA5 becomes "a5".
        out += kHex[buffer[i] >> 4];
        out += kHex[buffer[i] & 15];
    }
    return out;
}

// Wall-clock time, so any elapsed time measured against a stored value follows changes to the
// system clock.
std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A code missing from the issuer table gets the generic issuer name rather than a refusal; ispAuth
// has already required the code to be two digits.
const char* IssuerName(std::string_view code)
{
    for (size_t i = 0; i < texts::kIssuerCount; ++i)
        if (code == texts::kIssuers[i].code)
            return texts::kIssuers[i].name;
    return texts::kOtherIssuer;
}

}  // namespace

bool IsDigits(std::string_view text, size_t minLength, size_t maxLength)
{
    // The length bounds are inclusive and are checked before the characters, so an empty text
    // passes only when minLength is zero.
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsPrice(std::string_view text)
{
    // At most twelve digits, with at least one that is not zero: "0" and "000" are refused, while
    // "007" is accepted with its leading zeros.
    return IsDigits(text, 1, 12) && text.find_first_not_of('0') != std::string_view::npos;
}

// Ten or eleven digits starting with "01", such as "01012345678".
bool IsPhoneNumber(std::string_view text) { return IsDigits(text, 10, 11) && text.substr(0, 2) == "01"; }

bool IsCarrier(std::string_view text) { return text == "SKT" || text == "KTF" || text == "LGT"; }

ModuleServices::ModuleServices(ServiceSettings settings, const MerchantBook& merchants, Ledger& ledger)
    : m_settings(std::move(settings)), m_merchants(merchants), m_ledger(ledger)
{
}

bool ModuleServices::IsServicePath(std::string_view path)
{
    return path == "/service/isp/auth" || path == "/service/bank/check" || path == "/service/hp/request" ||
           path == "/service/hp/status" || path == "/service/hp/confirm";
}

std::optional<std::string> ModuleServices::Handle(std::string_view path, std::string_view body) const
{
    // Keeps Handle returning nothing for any path the server passes in that no service answers.
    if (!IsServicePath(path))
        return std::nullopt;
    // A body that is no form counts as missing every field: each service's
    // own "bad input" (or, for the tid services, "unknown tid").
    const Fields in = ParseForm(body).value_or(Fields{});
    if (path == "/service/isp/auth")
        return ispAuth(in);
    if (path == "/service/bank/check")
        return bankCheck(in);
    if (path == "/service/hp/request")
        return hpRequest(in);
    if (path == "/service/hp/status")
        return hpStatus(in);
    // Only hp/confirm remains here, since IsServicePath admits exactly these five paths.
    return hpConfirm(in);
}

bool ModuleServices::knownMerchant(const Fields& in) const
{
    // A mid the book does not hold counts the same as a missing one.
    const std::string* mid = Field(in, "mid");
    return mid && m_merchants.Find(*mid) != nullptr;
}

std::string ModuleServices::ispAuth(const Fields& in) const
{
    const std::string* price = Field(in, "price");
    const std::string* cardcode = Field(in, "cardcode");
    const std::string* password = Field(in, "password");
    // Any missing or malformed field, including an unknown merchant, gives 2002 before the
    // password is compared. The password's format is not checked.
    if (!knownMerchant(in) || !price || !IsPrice(*price) || !cardcode || !IsDigits(*cardcode, 2, 2) || !password)
        return Refusal("2002");
    if (*password != m_settings.ispPassword)
        return Refusal("2001");
    IspSession session;
    session.key = RandomHex(16);
    // at() cannot throw here, because knownMerchant has already found "mid".
    session.mid = in.at("mid");
    session.price = *price;
    session.cardcode = *cardcode;
    // An empty key means the random source failed. It is reported with the ledger failure code
    // rather than stored.
    if (session.key.empty() || !m_ledger.AddIspSession(session))
        return Refusal(kLedgerFailure);
    return Success({{"vcardname", IssuerName(*cardcode)}, {"sessionkey", session.key}});
}

std::string ModuleServices::bankCheck(const Fields& in) const
{
    const std::string* bankcode = Field(in, "bankcode");
    const std::string* account = Field(in, "account");
    const std::string* password = Field(in, "password");
    // A missing account gives 3003, while a present one of the wrong length or with non-digits
    // gives 3002. Every well-formed account with the right password gets the same fixed holder
    // name.
    if (!bankcode || !IsDigits(*bankcode, 2, 2) || !account || !password)
        return Refusal("3003");
    if (!IsDigits(*account, 10, 14))
        return Refusal("3002");
    if (*password != m_settings.bankPassword)
        return Refusal("3001");
    return Success({{"holder", texts::kAccountHolder}});
}

std::string ModuleServices::hpRequest(const Fields& in) const
{
    const std::string* price = Field(in, "price");
    const std::string* phone = Field(in, "phone");
    const std::string* carrier = Field(in, "carrier");
    // The phone only has to be present here. Its format is checked next, so a present but badly
    // formed phone gets 4001 rather than 4002.
    if (!knownMerchant(in) || !price || !IsPrice(*price) || !carrier || !IsCarrier(*carrier) || !phone)
        return Refusal("4002");
    if (!IsPhoneNumber(*phone))
        return Refusal("4001");
    PhoneTransaction transaction;
    // 8 random bytes give a 16-character tid.
    transaction.tid = RandomHex(8);
    transaction.phone = *phone;
    transaction.carrier = *carrier;
    transaction.mid = in.at("mid");
    transaction.price = *price;
    transaction.requestedMs = NowMs();
    if (transaction.tid.empty() || !m_ledger.AddPhoneTransaction(transaction))
        return Refusal(kLedgerFailure);
    return Success({{"tid", transaction.tid}});
}

std::string ModuleServices::hpStatus(const Fields& in) const
{
    const std::string* tid = Field(in, "tid");
    std::optional<PhoneTransaction> transaction;
    if (tid)
        transaction = m_ledger.FindPhoneTransaction(*tid);
    if (!transaction)
        return Refusal("4003");
    // The call counts as answered once arsDelay's count, compared as milliseconds, has elapsed
    // since the request. With 3000, a status 2999 ms after the request says wait and one at 3000
    // ms says called.
    const bool called = NowMs() - transaction->requestedMs >= m_settings.arsDelay.count();
    return Success({{"state", called ? "called" : "wait"}});
}

std::string ModuleServices::hpConfirm(const Fields& in) const
{
    const std::string* tid = Field(in, "tid");
    const std::string* code = Field(in, "code");
    std::optional<PhoneTransaction> transaction;
    if (tid)
        transaction = m_ledger.FindPhoneTransaction(*tid);
    // A confirmed transaction reads as unknown, so a tid can be confirmed only once.
    if (!transaction || transaction->confirmed)
        return Refusal("4003");
    // Until the call is answered the buyer cannot have heard the number.
    const bool called = NowMs() - transaction->requestedMs >= m_settings.arsDelay.count();
    // A missing code, an unanswered call and a wrong code all give the same 4004.
    if (!code || !called || *code != m_settings.hpCode)
        return Refusal("4004");
    // tid is not null here, since the transaction was found through it.
    if (!m_ledger.ConfirmPhoneTransaction(*tid, *code))
        return Refusal(kLedgerFailure);
    return Success({});
}

}  // namespace zan::server
