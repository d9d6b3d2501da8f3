/*
 * Thin wrappers over the SQLite C API that turn its result codes into bools and release handles in
 * destructors. A Statement remembers whether it was prepared and whether every Bind succeeded, and
 * it refuses to step otherwise. A chain of Binds followed by NextRow or Run therefore reports any
 * earlier failure in one place. Transaction pairs BEGIN IMMEDIATE with a ROLLBACK in its
 * destructor unless Commit succeeded.
 */
#include "server/ledger/Sqlite.h"

namespace zan::server::sqlite {

Database OpenDatabase(const std::string& path, std::string& error)
{
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    // sqlite3_open_v2 can give a handle even when it fails. Wrapping it first makes sure it is
    // closed on the failure path, and its message is used in preference to the bare code's text.
    Database db(raw);
    if (code != SQLITE_OK) {
        error = path + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
        return nullptr;
    }
    // Another process (a second server on the same folder) waits for a lock
    // instead of failing at once.
    sqlite3_busy_timeout(db.get(), 5000);
    return db;
}

bool Execute(sqlite3* db, const char* sql)
{
    // sqlite3_exec runs each statement of a semicolon-separated text in turn, which is how the
    // ledger applies its whole schema with one call.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement::Statement(sqlite3* db, const char* sql)
{
    // After a failed prepare the statement stays null. Bind then marks it failed, and NextRow and
    // Run give false without calling into SQLite.
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        m_statement = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement& Statement::Bind(int index, std::string_view text)
{
    // Texts are CP949 bytes, not UTF-8: stored as blobs, they come back byte for byte.
    if (!m_statement ||
        sqlite3_bind_blob64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        m_bindFailed = true;
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t number)
{
    if (!m_statement || sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK)
        m_bindFailed = true;
    return *this;
}

bool Statement::NextRow()
{
    if (!m_statement || m_bindFailed) {
        m_lastCode = SQLITE_ERROR;
        return false;
    }
    // Done reads m_lastCode, so it reflects only the most recent step.
    m_lastCode = sqlite3_step(m_statement);
    return m_lastCode == SQLITE_ROW;
}

bool Statement::Run()
{
    NextRow();
    return Done();
}

std::string Statement::Text(int column) const
{
    const void* bytes = sqlite3_column_blob(m_statement, column);
    int size = sqlite3_column_bytes(m_statement, column);
    // A zero-length blob or a NULL column gives a null pointer; both read as an empty string.
    if (!bytes || size <= 0)
        return {};
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

std::int64_t Statement::Integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

// IMMEDIATE takes the write lock at BEGIN, waiting up to the busy timeout. A writer therefore
// learns at the start whether it holds the database, not at its first write.
Transaction::Transaction(sqlite3* db) : m_db(db), m_open(Execute(db, "BEGIN IMMEDIATE"))
{
}

Transaction::~Transaction()
{
    if (m_open)
        Execute(m_db, "ROLLBACK");
}

bool Transaction::Commit()
{
    // When COMMIT fails, m_open stays true, so the destructor still rolls back.
    if (!m_open || !Execute(m_db, "COMMIT"))
        return false;
    m_open = false;
    return true;
}

}  // namespace zan::server::sqlite
