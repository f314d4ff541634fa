#include <LegacyMigration/LegacyStoreReader.hpp>

#include <LegacyMigration/MigrationError.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <QDir>
#include <QFile>
#include <QSet>

#include <sqlite3.h>

namespace legacy_migration {

using legacy_model::LegacyRecord;
using legacy_model::LegacyRecordSet;
using platform::archive::ArchiveObject;

namespace {

// Beyond what the earlier generation ever stored in one value or one relationship.
constexpr int maximumValueBytes = 64 * 1024 * 1024;
constexpr std::size_t maximumRelatedRows = 100000;

[[noreturn]] void fail(const QString& detail)
{
    throw MigrationException(MigrationError::nilLegacyContext, detail);
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

class Statement {
public:
    Statement(sqlite3* database, const QString& sql)
    {
        if (sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement_, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(database));
            sqlite3_finalize(statement_);
            fail(message);
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    // True for a row, false at the end; a failure throws.
    bool step()
    {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_))));
        }
        return false;
    }
    [[nodiscard]] sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

QByteArray blobOf(sqlite3_stmt* statement, int column)
{
    const int size = sqlite3_column_bytes(statement, column);
    if (size > maximumValueBytes) {
        fail(QStringLiteral("value too large"));
    }
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)), size);
}

// Text, data and archived values can be of any size; numbers and dates cannot.
bool isOfAnySize(LegacyColumnKind kind)
{
    return kind == LegacyColumnKind::text || kind == LegacyColumnKind::blob || kind == LegacyColumnKind::archived;
}

// Refuses a row holding a value past the bound before the row itself is read: reading it would load every value
// whole. length() takes a data value's size from the row's header alone.
void requireValuesWithinBound(sqlite3* database, const QString& table, const QString& keyColumn, std::int64_t key,
    const std::vector<LegacyAttributeColumn>& attributes)
{
    // The leading 0 keeps max() the function of several arguments: of one it would be the aggregate.
    QStringList lengths { QStringLiteral("0") };
    for (const auto& attribute : attributes) {
        if (isOfAnySize(attribute.kind)) {
            lengths << QStringLiteral("coalesce(length(%1), 0)").arg(quoted(attribute.column));
        }
    }
    if (lengths.size() < 2) {
        return;
    }
    Statement sizes(database,
        QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 = ?")
            .arg(lengths.join(QStringLiteral(", ")), quoted(table), quoted(keyColumn)));
    sizes.bind(1, key);
    if (sizes.step() && sqlite3_column_int64(sizes.get(), 0) > maximumValueBytes) {
        fail(QStringLiteral("value too large"));
    }
}

const platform::archive::ClassSet& archivedValueClasses()
{
    namespace n = platform::archive::class_names;
    static const platform::archive::ClassSet classes { n::value, n::url, n::color };
    return classes;
}

std::optional<ArchiveObject> columnValue(sqlite3_stmt* statement, int column, LegacyColumnKind kind)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    switch (kind) {
    case LegacyColumnKind::integer:
        return ArchiveObject::integer(sqlite3_column_int64(statement, column));
    case LegacyColumnKind::real:
        return ArchiveObject::real(sqlite3_column_double(statement, column));
    case LegacyColumnKind::text:
        return ArchiveObject::string(QString::fromUtf8(blobOf(statement, column)));
    case LegacyColumnKind::blob:
        return ArchiveObject::data(blobOf(statement, column));
    case LegacyColumnKind::date:
        return ArchiveObject::date({ sqlite3_column_double(statement, column) });
    case LegacyColumnKind::archived:
        try {
            return platform::archive::unarchivedObject(blobOf(statement, column), archivedValueClasses());
        } catch (const std::exception&) {
            // A value that does not read is as good as absent: the model keeps its initial value.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The store with its journal files, copied so that opening it changes nothing of the user's.
QString copyStore(const QString& storePath, const QString& folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("legacy.sqlite"));
    if (!QFile::copy(storePath, copy)) {
        fail(QStringLiteral("cannot copy the store"));
    }
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        if (QFile::exists(storePath + suffix) && !QFile::copy(storePath + suffix, copy + suffix)) {
            fail(QStringLiteral("cannot copy the store's journal"));
        }
    }
    return copy;
}

} // namespace

LegacyStoreReader::LegacyStoreReader(const QString& storePath, const LegacyStoreSchema& schema)
    : schema_(schema)
    , database_(nullptr, sqlite3_close)
{
    if (!copyFolder_.isValid()) {
        fail(QStringLiteral("no folder for the store's copy"));
    }
    const QString copy = copyStore(storePath, copyFolder_.path());
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(copy.toUtf8().constData(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    database_.reset(opened);
    if (result != SQLITE_OK) {
        fail(QStringLiteral("cannot open the store"));
    }
    checkLayout();
    Statement names(database_.get(),
        QStringLiteral("SELECT %1, %2 FROM %3")
            .arg(quoted(schema_.entityNumberColumn), quoted(schema_.entityNameColumn),
                quoted(schema_.entityNamesTable)));
    while (names.step()) {
        entityNames_[sqlite3_column_int64(names.get(), 0)]
            = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 1)));
    }
}

LegacyStoreReader::~LegacyStoreReader() = default;

void LegacyStoreReader::checkLayout() const
{
    std::map<QString, QSet<QString>> required;
    required[schema_.entityNamesTable] << schema_.entityNumberColumn << schema_.entityNameColumn;
    for (const auto& table : schema_.tables) {
        auto& columns = required[table.table];
        columns << schema_.keyColumn;
        if (table.entity.isEmpty()) {
            columns << schema_.entityColumn;
        }
        for (const auto& attribute : table.attributes) {
            columns << attribute.column;
        }
        for (const auto& toOne : table.toOne) {
            columns << toOne.column;
        }
        for (const auto& toMany : table.toMany) {
            required[toMany.targetTable] << toMany.inverseColumn;
            if (!toMany.orderColumn.isEmpty()) {
                required[toMany.targetTable] << toMany.orderColumn;
            }
        }
    }
    for (const auto& [table, columns] : required) {
        Statement info(database_.get(), QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
        QSet<QString> present;
        while (info.step()) {
            present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
        }
        for (const QString& column : columns) {
            if (!present.contains(column)) {
                fail(table + QLatin1Char('.') + column);
            }
        }
    }
}

std::vector<std::int64_t> LegacyStoreReader::projectKeys() const
{
    Statement keys(database_.get(),
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(quoted(schema_.keyColumn), quoted(schema_.projectTable)));
    std::vector<std::int64_t> found;
    while (keys.step()) {
        found.push_back(sqlite3_column_int64(keys.get(), 0));
    }
    return found;
}

std::shared_ptr<const legacy_model::LegacyRecord> LegacyStoreReader::projectRecord(std::int64_t key) const
{
    const LegacyTable* table = schema_.table(schema_.projectTable);
    if (!table) {
        fail(schema_.projectTable);
    }
    auto record = readRow(*table, key);
    if (!record) {
        fail(QStringLiteral("no project %1").arg(key));
    }
    return record;
}

std::shared_ptr<const legacy_model::LegacyRecord> LegacyStoreReader::readRow(
    const LegacyTable& table, std::int64_t key) const
{
    QStringList columns { table.entity.isEmpty() ? quoted(schema_.entityColumn) : QStringLiteral("NULL") };
    for (const auto& attribute : table.attributes) {
        columns << quoted(attribute.column);
    }
    for (const auto& toOne : table.toOne) {
        columns << quoted(toOne.column);
    }
    requireValuesWithinBound(database_.get(), table.table, schema_.keyColumn, key, table.attributes);
    Statement row(database_.get(),
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(columns.join(QStringLiteral(", ")), quoted(table.table), quoted(schema_.keyColumn)));
    row.bind(1, key);
    if (!row.step()) {
        return nullptr;
    }
    QString entity = table.entity;
    if (entity.isEmpty()) {
        const auto named = entityNames_.find(sqlite3_column_int64(row.get(), 0));
        entity = named == entityNames_.end() ? QString() : named->second;
    }
    auto record = std::make_shared<LegacyRecord>(entity);
    int column = 1;
    for (const auto& attribute : table.attributes) {
        if (auto value = columnValue(row.get(), column++, attribute.kind)) {
            record->setAttribute(attribute.attribute, std::move(*value));
        }
    }
    for (const auto& toOne : table.toOne) {
        const int index = column++;
        const LegacyTable* target = schema_.table(toOne.targetTable);
        if (target && sqlite3_column_type(row.get(), index) != SQLITE_NULL) {
            if (auto related = readRow(*target, sqlite3_column_int64(row.get(), index))) {
                record->setRelationship(toOne.relationship, std::move(related));
            }
        }
    }
    for (const auto& toMany : table.toMany) {
        const LegacyTable* target = schema_.table(toMany.targetTable);
        if (!target) {
            continue;
        }
        const QString order = toMany.orderColumn.isEmpty() ? schema_.keyColumn : toMany.orderColumn;
        Statement keys(database_.get(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %1")
                .arg(quoted(schema_.keyColumn), quoted(target->table), quoted(toMany.inverseColumn), quoted(order)));
        keys.bind(1, key);
        LegacyRecordSet set { !toMany.orderColumn.isEmpty(), {} };
        while (keys.step()) {
            if (set.records.size() >= maximumRelatedRows) {
                fail(QStringLiteral("too many rows in ") + target->table);
            }
            if (auto related = readRow(*target, sqlite3_column_int64(keys.get(), 0))) {
                set.records.push_back(std::move(related));
            }
        }
        record->setRelationship(toMany.relationship, std::move(set));
    }
    return record;
}

} // namespace legacy_migration
