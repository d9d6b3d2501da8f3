#pragma once
// Owning handles for SQLite: one connection, its prepared statements, and a
// transaction that rolls back unless committed.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zan::server::sqlite {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// Opens (creating) the file; null with `error` set on failure.
Database OpenDatabase(const std::string& path, std::string& error);

// Runs statements that take no parameters and give no rows.
bool Execute(sqlite3* db, const char* sql);

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return m_statement != nullptr; }

    // Parameters are numbered from 1. A text is bound as a blob-safe copy of its bytes.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t number);

    // One step: true when a row is ready. `Done()` tells a finished statement
    // apart from a failed one.
    bool NextRow();
    bool Done() const { return m_lastCode == SQLITE_DONE; }
    // Runs a statement that gives no rows; true when it finished.
    bool Run();

    std::string Text(int column) const;
    std::int64_t Integer(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_lastCode = SQLITE_OK;
    bool m_bindFailed = false;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless Commit() succeeded.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    explicit operator bool() const { return m_open; }
    bool Commit();

private:
    sqlite3* m_db;
    bool m_open;
};

}  // namespace zan::server::sqlite
