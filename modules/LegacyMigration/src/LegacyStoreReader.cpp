#include <LegacyMigration/LegacyStoreReader.hpp>

#include <LegacyMigration/MigrationError.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace legacy_migration {

using legacy_model::LegacyRecord;
using legacy_model::LegacyRecordSet;
using platform::archive::ArchiveObject;

namespace {

// Beyond what the earlier generation ever stored in one value or one relationship.
constexpr int maximumValueBytes = 64 * 1024 * 1024;
constexpr std::size_t maximumRelatedRows = 100000;
// Numbers, dates, keys, positions and entity names are short even when written out as text.
constexpr int maximumShortValueBytes = 1024;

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

// A column whose values are checked before they are read, with the most bytes one may take. A value past the
// bound in a column the project can do without (an attribute: a picture, a tag, a number written out as text) is
// dropped, as if absent; in one that holds the rows together (entity numbers, keys, positions) it refuses the row.
struct BoundedColumn {
    QString column;
    std::int64_t maximumBytes;
    bool droppable = false;
};

// The rows whose integer in the column equals the statement's one parameter. A value of another type never
// matches, and typeof() tells the type from the row's header, so such a value is passed over without being loaded.
QString integerMatch(const QString& column)
{
    return QStringLiteral("typeof(%1) = 'integer' AND %1 = ?").arg(quoted(column));
}

// The size of a text or data value, which an incremental-blob handle takes from the row's header without reading
// the value itself (length() would load a text whole to count its characters).
std::int64_t storedBytes(sqlite3* database, const QString& table, const QString& column, std::int64_t rowId)
{
    sqlite3_blob* blob = nullptr;
    const int result
        = sqlite3_blob_open(database, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowId, 0, &blob);
    const std::int64_t bytes = result == SQLITE_OK ? sqlite3_blob_bytes(blob) : -1;
    sqlite3_blob_close(blob);
    if (bytes < 0) {
        fail(QStringLiteral("cannot size %1.%2").arg(table, column));
    }
    return bytes;
}

// Checks the rows `condition` selects (with `key` as its parameter) before any of their values is read or sorted:
// reading a row loads its values whole, and sorting copies them again. Refuses them when a value is past the bound
// of a column that cannot go without it; returns the droppable columns holding a value past its bound.
std::set<QString> checkValueBounds(sqlite3* database, const QString& table, const QString& condition,
    std::optional<std::int64_t> key, const std::vector<BoundedColumn>& columns)
{
    QStringList types { QStringLiteral("rowid") };
    for (const auto& bounded : columns) {
        types << QStringLiteral("typeof(%1)").arg(quoted(bounded.column));
    }
    Statement rows(database,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(types.join(QStringLiteral(", ")), quoted(table), condition));
    if (key) {
        rows.bind(1, *key);
    }
    std::set<QString> dropped;
    while (rows.step()) {
        const std::int64_t rowId = sqlite3_column_int64(rows.get(), 0);
        for (std::size_t index = 0; index < columns.size(); ++index) {
            const BoundedColumn& bounded = columns[index];
            const auto* type
                = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), static_cast<int>(index) + 1));
            const bool sized = type != nullptr && (std::strcmp(type, "text") == 0 || std::strcmp(type, "blob") == 0);
            if (!sized || storedBytes(database, table, bounded.column, rowId) <= bounded.maximumBytes) {
                continue;
            }
            if (!bounded.droppable) {
                fail(QStringLiteral("value too large in %1.%2").arg(table, bounded.column));
            }
            qWarning(
                "legacy store: a value too large in %s.%s is left out", qPrintable(table), qPrintable(bounded.column));
            dropped.insert(bounded.column);
        }
    }
    return dropped;
}

void requireValuesWithinBounds(sqlite3* database, const QString& table, const QString& condition,
    std::optional<std::int64_t> key, const std::vector<BoundedColumn>& columns)
{
    static_cast<void>(checkValueBounds(database, table, condition, key, columns));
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

// The template, once the folder it makes its folders in exists (a failure shows as the copy's folder missing).
QString withParentFolder(const QString& pattern)
{
    static_cast<void>(QDir().mkpath(QFileInfo(pattern).path()));
    return pattern;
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

LegacyStoreReader::LegacyStoreReader(
    const QString& storePath, const QString& copyFolderPattern, const LegacyStoreSchema& schema)
    : schema_(schema)
    , copyFolder_(withParentFolder(copyFolderPattern))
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
    requireValuesWithinBounds(database_.get(), schema_.entityNamesTable, QStringLiteral("1"), std::nullopt,
        { { schema_.entityNumberColumn, maximumShortValueBytes },
            { schema_.entityNameColumn, maximumShortValueBytes } });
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
        QStringLiteral("SELECT %1 FROM %2 WHERE typeof(%1) = 'integer' ORDER BY %1")
            .arg(quoted(schema_.keyColumn), quoted(schema_.projectTable)));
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

std::vector<QString> LegacyStoreReader::namedFiles() const
{
    const QString relativePath = QStringLiteral("relativePath");
    const QString maskFilename = QStringLiteral("maskFilename");
    const QString assetURL = QStringLiteral("assetURL");
    std::vector<QString> names;
    for (const LegacyTable& table : schema_.tables) {
        const bool naming = std::any_of(table.attributes.begin(), table.attributes.end(), [&](const auto& attribute) {
            return attribute.attribute == relativePath || attribute.attribute == maskFilename
                || attribute.attribute == assetURL;
        });
        if (!naming) {
            continue;
        }
        Statement keys(database_.get(),
            QStringLiteral("SELECT %1 FROM %2 WHERE typeof(%1) = 'integer' ORDER BY %1")
                .arg(quoted(schema_.keyColumn), quoted(table.table)));
        while (keys.step()) {
            std::shared_ptr<const LegacyRecord> record;
            try {
                record = readRow(table, sqlite3_column_int64(keys.get(), 0));
            } catch (const MigrationException& error) {
                // Its files, if any, stay where they are.
                qWarning("legacy store: a row naming files cannot be read: %s", error.what());
            }
            if (!record) {
                continue;
            }
            for (const QString& attribute : { relativePath, maskFilename }) {
                if (const ArchiveObject* value = record->attribute(attribute); value && value->asString()) {
                    names.push_back(*value->asString());
                }
            }
            if (const ArchiveObject* value = record->attribute(assetURL)) {
                if (const auto* url = value->get<QUrl>(); url && url->isLocalFile()) {
                    names.push_back(QFileInfo(url->path()).fileName());
                }
            }
        }
    }
    return names;
}

std::shared_ptr<const legacy_model::LegacyRecord> LegacyStoreReader::readRow(
    const LegacyTable& table, std::int64_t key) const
{
    std::vector<BoundedColumn> bounded;
    if (table.entity.isEmpty()) {
        bounded.push_back({ schema_.entityColumn, maximumShortValueBytes });
    }
    for (const auto& attribute : table.attributes) {
        bounded.push_back(
            { attribute.column, isOfAnySize(attribute.kind) ? maximumValueBytes : maximumShortValueBytes, true });
    }
    for (const auto& toOne : table.toOne) {
        bounded.push_back({ toOne.column, maximumShortValueBytes });
    }
    const QString keyMatch = integerMatch(schema_.keyColumn);
    const std::set<QString> dropped = checkValueBounds(database_.get(), table.table, keyMatch, key, bounded);
    // A dropped value is selected as NULL, so it is never loaded.
    const auto selected = [&dropped](const QString& column) {
        return dropped.contains(column) ? QStringLiteral("NULL") : quoted(column);
    };
    QStringList columns { table.entity.isEmpty() ? quoted(schema_.entityColumn) : QStringLiteral("NULL") };
    for (const auto& attribute : table.attributes) {
        columns << selected(attribute.column);
    }
    for (const auto& toOne : table.toOne) {
        columns << quoted(toOne.column);
    }
    Statement row(database_.get(),
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(columns.join(QStringLiteral(", ")), quoted(table.table), keyMatch));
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
        const QString inverseMatch = integerMatch(toMany.inverseColumn);
        requireValuesWithinBounds(database_.get(), target->table, inverseMatch, key,
            { { order, maximumShortValueBytes }, { schema_.keyColumn, maximumShortValueBytes } });
        Statement keys(database_.get(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, %1")
                .arg(quoted(schema_.keyColumn), quoted(target->table), inverseMatch, quoted(order)));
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
