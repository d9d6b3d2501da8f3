/*
 * Keeps the server's ledger in one SQLite file, whose schema is created on first open and marked
 * with a user_version so that a file of another version is refused. Every public member takes the
 * one mutex in Impl before it touches the connection. Writes that span several rows run inside a
 * sqlite::Transaction, which rolls back when it is left without Commit. RecordPayments is the
 * approval path: for each item it checks the digest, uses up the ISP key or phone transaction the
 * item names, inserts the payment and then numbers it from its row id. The Add, Find and Confirm
 * members keep the service rows that RecordPayments later uses up.
 */
#include "server/ledger/Ledger.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "server/ledger/Sqlite.h"

namespace zan::server {

namespace {

constexpr int kSchemaVersion = 1;

// Texts are stored as blobs (CP949 bytes are not UTF-8), so every text
// column is declared BLOB and compared byte for byte.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS payments (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    time      INTEGER NOT NULL,
    mid       BLOB NOT NULL,
    method    BLOB NOT NULL,
    amount    BLOB NOT NULL,
    approval  BLOB UNIQUE,
    fields    BLOB NOT NULL,
    digest    BLOB NOT NULL UNIQUE,
    isp_key   BLOB NOT NULL,
    phone_tid BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS isp_sessions (
    key       BLOB PRIMARY KEY,
    mid       BLOB NOT NULL,
    price     BLOB NOT NULL,
    cardcode  BLOB NOT NULL,
    used      INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS phone_transactions (
    tid          BLOB PRIMARY KEY,
    phone        BLOB NOT NULL,
    carrier      BLOB NOT NULL,
    mid          BLOB NOT NULL,
    price        BLOB NOT NULL,
    requested_ms INTEGER NOT NULL,
    confirmed    INTEGER NOT NULL DEFAULT 0,
    code         BLOB NOT NULL,
    used         INTEGER NOT NULL DEFAULT 0
);
)";

}  // namespace

// The connection and the mutex that serialises every member's use of it. The connection is also
// opened in full-mutex mode, but multi-step work such as RecordPayments needs this lock held for
// the whole call.
struct Ledger::Impl {
    sqlite::Database db;
    std::mutex mutex;
};

Ledger::Ledger(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
}

Ledger::~Ledger() = default;

std::unique_ptr<Ledger> Ledger::Open(const std::filesystem::path& dir, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    // OpenDatabase fills `error` itself when it fails.
    impl->db = sqlite::OpenDatabase((dir / "ledger.db").string(), error);
    if (!impl->db)
        return nullptr;
    sqlite3* db = impl->db.get();
    // Reading user_version also shows that the file is an SQLite database. For a file that is not,
    // the step fails and Open refuses it.
    sqlite::Statement version(db, "PRAGMA user_version");
    if (!version.NextRow()) {
        error = (dir / "ledger.db").string() + ": not a ledger (" + sqlite3_errmsg(db) + ")";
        return nullptr;
    }
    std::int64_t found = version.Integer(0);
    // A fresh file reports 0. For example, a file set up at version 2 reads 2 and is refused here
    // without being changed.
    if (found != 0 && found != kSchemaVersion) {
        error = (dir / "ledger.db").string() + ": a ledger of another version (" + std::to_string(found) + ")";
        return nullptr;
    }
    // The schema and the version are written in one transaction, so a failure midway leaves no
    // half-made ledger. On an existing ledger the CREATE IF NOT EXISTS statements do nothing and
    // the version is rewritten unchanged.
    sqlite::Transaction transaction(db);
    if (!transaction || !sqlite::Execute(db, kSchema) ||
        !sqlite::Execute(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()) ||
        !transaction.Commit()) {
        error = (dir / "ledger.db").string() + ": cannot set up the ledger (" + sqlite3_errmsg(db) + ")";
        return nullptr;
    }
    return std::unique_ptr<Ledger>(new Ledger(std::move(impl)));
}

std::optional<std::vector<std::string>> Ledger::RecordPayments(const std::vector<PaymentRecord>& items,
                                                               std::string& reason)
{
    // The lock is held across the whole loop, so two requests cannot both pass the digest check
    // for the same message before either inserts it.
    std::lock_guard lock(m_impl->mutex);
    sqlite3* db = m_impl->db.get();
    // Every early return below leaves through the Transaction destructor, which rolls back. No
    // item of a refused batch stays recorded, and no key or phone transaction is used up.
    sqlite::Transaction transaction(db);
    if (!transaction) {
        reason = "the ledger cannot be written";
        return std::nullopt;
    }
    // One timestamp serves every item of the batch.
    const std::int64_t now = std::time(nullptr);
    std::vector<std::string> approvals;
    for (const PaymentRecord& item : items) {
        // The check runs inside the transaction, so it also finds a digest inserted by an earlier
        // item of the same batch. That is how a message listed twice in `items` is refused as a
        // replay.
        sqlite::Statement seen(db, "SELECT 1 FROM payments WHERE digest = ?1");
        if (seen.Bind(1, item.digest).NextRow()) {
            reason = "replay: this message has been approved before";
            return std::nullopt;
        }
        // NextRow gives false both for "no row" and for a failed step; Done tells the two apart.
        if (!seen.Done()) {
            reason = "the ledger cannot be read";
            return std::nullopt;
        }
        if (!item.ispSessionKey.empty()) {
            // The `used = 0` condition makes the update itself the check. Exactly one row changes
            // only for a known, unused key, so a second payment on the same key sees 0 changes and
            // is refused.
            sqlite::Statement use(db, "UPDATE isp_sessions SET used = 1 WHERE key = ?1 AND used = 0");
            if (!use.Bind(1, item.ispSessionKey).Run() || sqlite3_changes(db) != 1) {
                reason = "the ISP session key is unknown or used";
                return std::nullopt;
            }
        }
        if (!item.phoneTid.empty()) {
            // Only a transaction that the phone service has confirmed and that no payment has used
            // matches all three conditions.
            sqlite::Statement use(db,
                                  "UPDATE phone_transactions SET used = 1 WHERE tid = ?1 AND confirmed = 1 AND used = 0");
            if (!use.Bind(1, item.phoneTid).Run() || sqlite3_changes(db) != 1) {
                reason = "the phone transaction is unknown, unconfirmed or used";
                return std::nullopt;
            }
        }
        sqlite::Statement insert(db, "INSERT INTO payments (time, mid, method, amount, fields, digest, isp_key, phone_tid)"
                                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.Bind(1, now)
            .Bind(2, item.mid)
            .Bind(3, item.method)
            .Bind(4, item.amount)
            .Bind(5, item.fields)
            .Bind(6, item.digest)
            .Bind(7, item.ispSessionKey)
            .Bind(8, item.phoneTid);
        if (!insert.Run()) {
            reason = "the ledger cannot be written";
            return std::nullopt;
        }
        // The id comes from an AUTOINCREMENT key, which SQLite never reuses. For example, id 42
        // gives the approval "00000042".
        const std::int64_t id = sqlite3_last_insert_rowid(db);
        // 32 bytes hold any 64-bit value in decimal, padding included.
        char approval[32];
        std::snprintf(approval, sizeof approval, "%08lld", static_cast<long long>(id));
        sqlite::Statement number(db, "UPDATE payments SET approval = ?1 WHERE id = ?2");
        if (!number.Bind(1, std::string_view(approval)).Bind(2, id).Run()) {
            reason = "the ledger cannot be written";
            return std::nullopt;
        }
        // Approvals are collected in the order of `items`, matching the order the header promises.
        approvals.emplace_back(approval);
    }
    // A failed COMMIT leaves the Transaction open, so its destructor rolls everything back.
    if (!transaction.Commit()) {
        reason = "the ledger cannot be written";
        return std::nullopt;
    }
    return approvals;
}

// Reads outside any transaction. RecordPayments repeats this check itself, under the lock and
// inside its transaction.
bool Ledger::HasDigest(std::string_view digest)
{
    std::lock_guard lock(m_impl->mutex);
    sqlite::Statement seen(m_impl->db.get(), "SELECT 1 FROM payments WHERE digest = ?1");
    return seen.Bind(1, digest).NextRow();
}

// Rows come back by id, which is the order they were inserted. The loop ends at the last row or at
// the first step that does not give a row.
std::vector<StoredPayment> Ledger::Payments()
{
    std::lock_guard lock(m_impl->mutex);
    sqlite::Statement all(m_impl->db.get(),
                          "SELECT id, time, mid, method, amount, approval, fields, digest, isp_key, phone_tid"
                          " FROM payments ORDER BY id");
    std::vector<StoredPayment> payments;
    while (all.NextRow()) {
        StoredPayment p;
        p.id = all.Integer(0);
        p.time = all.Integer(1);
        p.mid = all.Text(2);
        p.method = all.Text(3);
        p.amount = all.Text(4);
        // A NULL approval reads as an empty string through Text.
        p.approval = all.Text(5);
        p.fields = all.Text(6);
        p.digest = all.Text(7);
        p.ispSessionKey = all.Text(8);
        p.phoneTid = all.Text(9);
        payments.push_back(std::move(p));
    }
    return payments;
}

bool Ledger::AddIspSession(const IspSession& session)
{
    std::lock_guard lock(m_impl->mutex);
    sqlite::Statement insert(m_impl->db.get(),
                             "INSERT INTO isp_sessions (key, mid, price, cardcode, used) VALUES (?1, ?2, ?3, ?4, ?5)");
    // key is the primary key, so inserting a key that already exists fails the step, and Run gives
    // false.
    return insert.Bind(1, session.key)
        .Bind(2, session.mid)
        .Bind(3, session.price)
        .Bind(4, session.cardcode)
        .Bind(5, std::int64_t{session.used})
        .Run();
}

std::optional<IspSession> Ledger::FindIspSession(std::string_view key)
{
    std::lock_guard lock(m_impl->mutex);
    sqlite::Statement find(m_impl->db.get(), "SELECT key, mid, price, cardcode, used FROM isp_sessions WHERE key = ?1");
    if (!find.Bind(1, key).NextRow())
        return std::nullopt;
    // The stored 0 or 1 in `used` reads back as a bool.
    return IspSession{find.Text(0), find.Text(1), find.Text(2), find.Text(3), find.Integer(4) != 0};
}

bool Ledger::AddPhoneTransaction(const PhoneTransaction& t)
{
    std::lock_guard lock(m_impl->mutex);
    sqlite::Statement insert(m_impl->db.get(),
                             "INSERT INTO phone_transactions (tid, phone, carrier, mid, price, requested_ms, confirmed,"
                             " code, used) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // tid is the primary key, so a second request with the same tid fails here.
    return insert.Bind(1, t.tid)
        .Bind(2, t.phone)
        .Bind(3, t.carrier)
        .Bind(4, t.mid)
        .Bind(5, t.price)
        .Bind(6, t.requestedMs)
        .Bind(7, std::int64_t{t.confirmed})
        .Bind(8, t.code)
        .Bind(9, std::int64_t{t.used})
        .Run();
}

std::optional<PhoneTransaction> Ledger::FindPhoneTransaction(std::string_view tid)
{
    std::lock_guard lock(m_impl->mutex);
    sqlite::Statement find(m_impl->db.get(),
                           "SELECT tid, phone, carrier, mid, price, requested_ms, confirmed, code, used"
                           " FROM phone_transactions WHERE tid = ?1");
    if (!find.Bind(1, tid).NextRow())
        return std::nullopt;
    PhoneTransaction t;
    t.tid = find.Text(0);
    t.phone = find.Text(1);
    t.carrier = find.Text(2);
    t.mid = find.Text(3);
    t.price = find.Text(4);
    t.requestedMs = find.Integer(5);
    t.confirmed = find.Integer(6) != 0;
    t.code = find.Text(7);
    t.used = find.Integer(8) != 0;
    return t;
}

bool Ledger::ConfirmPhoneTransaction(std::string_view tid, std::string_view code)
{
    std::lock_guard lock(m_impl->mutex);
    sqlite3* db = m_impl->db.get();
    // `confirmed = 0` lets a tid be confirmed only once. A second call, or a call for an unknown
    // tid, changes no row and gives false, and the first code stays in place.
    sqlite::Statement confirm(db, "UPDATE phone_transactions SET confirmed = 1, code = ?2 WHERE tid = ?1 AND confirmed = 0");
    return confirm.Bind(1, tid).Bind(2, code).Run() && sqlite3_changes(db) == 1;
}

}  // namespace zan::server
