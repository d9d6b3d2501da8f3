#pragma once
// The demo payment server's ledger: one SQLite file, DIR/ledger.db, holding
// the approved payments and the state of the module services (the ISP
// one-use session keys and the phone transactions).
//
// Every member may be called from several request threads at once: one
// mutex serialises them, and every change is one SQLite transaction, so a
// failed call leaves the file as it was. No member throws.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zan::server {

// One item to approve. Texts are bytes as the client sent them (CP949).
struct PaymentRecord {
    std::string mid;
    std::string method;       // the "paymethod" the client posted ("Card", "VCard", ...)
    std::string amount;       // decimal digits
    std::string fields;       // the decrypted payment data, "k=v&k=v"
    std::string digest;       // lower-case hex SHA-256 of the message; a second one is a replay
    std::string ispSessionKey;  // VCard: the one-use key this payment uses up, else empty
    std::string phoneTid;       // HPP: the confirmed transaction this payment uses up, else empty
};

struct StoredPayment : PaymentRecord {
    std::int64_t id = 0;
    std::int64_t time = 0;    // seconds since the epoch, UTC
    std::string approval;     // 8 decimal digits, unique in the ledger
};

struct IspSession {
    std::string key;          // 32 lower-case hex digits
    std::string mid;
    std::string price;
    std::string cardcode;     // 2 digits
    bool used = false;
};

struct PhoneTransaction {
    std::string tid;          // 16 hex digits
    std::string phone;
    std::string carrier;      // "SKT", "KTF" or "LGT"
    std::string mid;
    std::string price;
    std::int64_t requestedMs = 0;  // milliseconds since the epoch
    bool confirmed = false;
    std::string code;         // the authorisation number the buyer confirmed with
    bool used = false;        // a payment has been approved on it
};

class Ledger {
public:
    // Opens (creating when missing) DIR/ledger.db. Null with `error` set
    // when the file cannot be opened or is not a ledger.
    static std::unique_ptr<Ledger> Open(const std::filesystem::path& dir, std::string& error);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // All or nothing: records every item under an approval number of its
    // own, in one transaction, and uses up the ISP keys and phone
    // transactions they name. Refuses, recording nothing, when a digest is
    // already in the ledger (or twice in `items`), an ISP key is unknown or
    // used, or a phone transaction is unknown, unconfirmed or used; `reason`
    // then says which. Gives the approval numbers in the order of `items`.
    std::optional<std::vector<std::string>> RecordPayments(const std::vector<PaymentRecord>& items,
                                                           std::string& reason);
    bool HasDigest(std::string_view digest);
    std::vector<StoredPayment> Payments();   // oldest first

    // ISP session keys: issued by the ISP service, used up by an approval.
    bool AddIspSession(const IspSession& session);   // false when the key exists or on a write failure
    std::optional<IspSession> FindIspSession(std::string_view key);

    // Phone transactions: requested, then confirmed by the phone service,
    // then used up by an approval.
    bool AddPhoneTransaction(const PhoneTransaction& transaction);  // false when the tid exists
    std::optional<PhoneTransaction> FindPhoneTransaction(std::string_view tid);
    // Marks an unconfirmed, known tid as confirmed with `code`; false otherwise.
    bool ConfirmPhoneTransaction(std::string_view tid, std::string_view code);

private:
    struct Impl;
    explicit Ledger(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zan::server
