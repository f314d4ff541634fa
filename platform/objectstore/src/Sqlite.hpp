#pragma once

#include <platform/errors/CodedException.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::objectstore::detail {

// What failed while talking to SQLite; callers turn it into the ObjectStoreError of their operation.
enum class SqliteError {
    openFailed,
    prepareFailed,
    bindFailed,
    stepFailed,
    executeFailed,
    // The database does not keep a write-ahead log.
    walUnavailable,
    // A save met a reference to an object that is not being saved.
    unsavedReference,
};

[[nodiscard]] std::string describe(SqliteError error);

using SqliteException = platform::errors::CodedException<SqliteError>;

// SQLite's message with its result code, the detail of a SqliteException.
[[nodiscard]] std::string sqliteDetail(int result, const std::string& message);

// One prepared statement. Parameters are bound by position (from 1); columns are read by index (from 0).
// Reset clears the bindings, so a cached statement never carries values from its last use.
class Statement {
public:
    Statement(sqlite3* database, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindNull(int index);
    void bindInteger(int index, std::int64_t value);
    void bindReal(int index, double value);
    void bindText(int index, const QString& text);
    void bindText(int index, const std::string& text);
    void bindBlob(int index, const QByteArray& bytes);

    // Steps once; true when a row is available.
    bool step();
    // Steps to the end of a statement that returns no rows.
    void run();
    void reset();

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] std::int64_t integer(int column) const;
    [[nodiscard]] double real(int column) const;
    [[nodiscard]] QString text(int column) const;
    [[nodiscard]] std::string utf8(int column) const;
    [[nodiscard]] QByteArray blob(int column) const;
    [[nodiscard]] bool isText(int column) const;
    [[nodiscard]] bool isBlob(int column) const;

private:
    void check(int result) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// An open database connection with a cache of prepared statements. SQL text reaching it is built only
// from schema names that were validated as identifiers; values always travel as bound parameters.
class Database {
public:
    // Opens (creating when missing) the file; throws SqliteException.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const std::string& sql);
    // A cached statement, reset; valid until the database closes.
    Statement& prepare(const std::string& sql);
    [[nodiscard]] std::int64_t lastInsertRowid() const;

private:
    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

// BEGIN IMMEDIATE on construction; rolled back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& database_;
    bool open_ = true;
};

// Quotes a validated identifier for SQL text.
[[nodiscard]] std::string quoted(const std::string& identifier);

} // namespace platform::objectstore::detail
