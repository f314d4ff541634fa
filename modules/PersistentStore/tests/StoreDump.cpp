#include "StoreDump.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace persistent_store_test {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement prepare(sqlite3* database, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
        << sql.toStdString() << ": " << sqlite3_errmsg(database);
    return Statement(statement);
}

} // namespace

QString databaseDump(const QString& path)
{
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, CloseDatabase> database(opened);
    if (status != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    std::vector<QString> tables;
    const Statement names
        = prepare(database.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (names && sqlite3_step(names.get()) == SQLITE_ROW) {
        tables.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0))));
    }
    QString dump;
    for (const QString& table : tables) {
        dump += QStringLiteral("[%1]\n").arg(table);
        const Statement rows = prepare(database.get(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table));
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(rows.get()); ++column) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows.get(), column));
                dump += QString::fromLatin1(QByteArray(bytes, sqlite3_column_bytes(rows.get(), column)).toHex());
                dump += QLatin1Char('|');
            }
            dump += QLatin1Char('\n');
        }
    }
    return dump;
}

} // namespace persistent_store_test
