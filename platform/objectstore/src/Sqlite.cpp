#include "Sqlite.hpp"

#include <platform/errors/CaseTable.hpp>

#include <sqlite3.h>

namespace platform::objectstore::detail {

PLUMO_DESCRIBED_CASES(
    SqliteError, openFailed, prepareFailed, bindFailed, stepFailed, executeFailed, walUnavailable, unsavedReference)

std::string sqliteDetail(int result, const std::string& message)
{
    return message + " (SQLite result " + std::to_string(result) + ")";
}

Statement::Statement(sqlite3* database, const std::string& sql)
    : database_(database)
{
    const int result = sqlite3_prepare_v3(
        database, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (result != SQLITE_OK) {
        throw SqliteException(
            SqliteError::prepareFailed, sqliteDetail(result, std::string(sqlite3_errmsg(database)) + " in: " + sql));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

void Statement::check(int result) const
{
    if (result != SQLITE_OK) {
        throw SqliteException(SqliteError::bindFailed, sqliteDetail(result, sqlite3_errmsg(database_)));
    }
}

void Statement::bindNull(int index)
{
    check(sqlite3_bind_null(statement_, index));
}

void Statement::bindInteger(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(statement_, index, value));
}

void Statement::bindReal(int index, double value)
{
    check(sqlite3_bind_double(statement_, index, value));
}

void Statement::bindText(int index, const QString& text)
{
    bindText(index, text.toStdString());
}

void Statement::bindText(int index, const std::string& text)
{
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindBlob(int index, const QByteArray& bytes)
{
    // A zero-length blob is a value, not null: the pointer must not be null.
    static const char empty = 0;
    const char* data = bytes.isEmpty() ? &empty : bytes.constData();
    check(sqlite3_bind_blob64(statement_, index, data, static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT));
}

bool Statement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    const std::string message = sqlite3_errmsg(database_);
    sqlite3_reset(statement_);
    throw SqliteException(SqliteError::stepFailed, sqliteDetail(result, message));
}

void Statement::run()
{
    while (step()) { }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool Statement::isText(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_TEXT;
}

bool Statement::isBlob(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_BLOB;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

QString Statement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column));
}

std::string Statement::utf8(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                            : std::string();
}

QByteArray Statement::blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return size > 0 ? QByteArray(bytes, size) : QByteArray("", 0);
}

Database::Database(const QString& path)
{
    const QByteArray file = path.toUtf8();
    const int result = sqlite3_open_v2(
        file.constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = handle_ != nullptr ? sqlite3_errmsg(handle_) : "out of memory";
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw SqliteException(SqliteError::openFailed, sqliteDetail(result, message));
    }
    sqlite3_extended_result_codes(handle_, 1);
}

Database::~Database()
{
    statements_.clear(); // finalize before closing
    sqlite3_close_v2(handle_);
}

void Database::execute(const std::string& sql)
{
    char* error = nullptr;
    const int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(handle_);
        sqlite3_free(error);
        throw SqliteException(SqliteError::executeFailed, sqliteDetail(result, message));
    }
}

Statement& Database::prepare(const std::string& sql)
{
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        found = statements_.emplace(sql, std::make_unique<Statement>(handle_, sql)).first;
    }
    found->second->reset();
    return *found->second;
}

std::int64_t Database::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(handle_);
}

Transaction::Transaction(Database& database)
    : database_(database)
{
    database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            database_.execute("ROLLBACK");
        } catch (const SqliteException&) {
            // SQLite may already have rolled back on its own after the failure.
        }
    }
}

void Transaction::commit()
{
    database_.execute("COMMIT");
    open_ = false;
}

std::string quoted(const std::string& identifier)
{
    return '"' + identifier + '"';
}

} // namespace platform::objectstore::detail
