#include "LegacyStoreFixture.hpp"

#include <LegacyModel/LegacyMediaTime.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QSet>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>

#include <sqlite3.h>

namespace legacy_migration::testing {

LegacyStoreFixture::LegacyStoreFixture(const QString& path, const LegacyStoreSchema& schema)
{
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &database_), SQLITE_OK);
    execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    execute(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    std::map<QString, QStringList> columns;
    columns[schema.entityNamesTable] << schema.entityNumberColumn << schema.entityNameColumn;
    for (const auto& table : schema.tables) {
        auto& list = columns[table.table];
        list << schema.keyColumn;
        if (table.entity.isEmpty()) {
            list << schema.entityColumn;
        }
        for (const auto& attribute : table.attributes) {
            list << attribute.column;
        }
        for (const auto& toOne : table.toOne) {
            list << toOne.column;
        }
        for (const auto& toMany : table.toMany) {
            columns[toMany.targetTable] << toMany.inverseColumn;
            if (!toMany.orderColumn.isEmpty()) {
                columns[toMany.targetTable] << toMany.orderColumn;
            }
        }
    }
    for (auto& [table, list] : columns) {
        list.removeDuplicates();
        execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, list.join(QStringLiteral(", "))));
    }
    int number = 1;
    for (const char* entity : { "CameraSource", "VideoSource", "ImageSource", "PlumoSource", "TextSource" }) {
        insert(schema.entityNamesTable, number,
            { { "Z_ENT", std::int64_t { number } }, { "Z_NAME", QString::fromLatin1(entity) } });
        ++number;
    }
}

LegacyStoreFixture::~LegacyStoreFixture()
{
    sqlite3_close(database_);
}

void LegacyStoreFixture::execute(const QString& sql)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database_, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

void LegacyStoreFixture::insert(
    const QString& table, std::int64_t key, std::initializer_list<std::pair<const char*, Value>> columns)
{
    const bool namesTable = table == QStringLiteral("Z_PRIMARYKEY");
    QStringList names;
    QStringList marks;
    if (!namesTable) {
        names << QStringLiteral("Z_PK");
        marks << QString::number(key);
    }
    for (const auto& [name, value] : columns) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
    }
    sqlite3_stmt* statement = nullptr;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    ASSERT_EQ(sqlite3_prepare_v2(database_, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
        << sql.toStdString();
    int index = 1;
    for (const auto& [name, value] : columns) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            sqlite3_bind_double(statement, index, *real);
        } else if (const auto* text = std::get_if<QString>(&value)) {
            const QByteArray bytes = text->toUtf8();
            sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        } else if (const auto* blob = std::get_if<QByteArray>(&value)) {
            sqlite3_bind_blob(statement, index, blob->constData(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
        }
        ++index;
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
}

void LegacyStoreFixture::insertProject(std::int64_t key, const Project& project)
{
    Value uuid;
    if (project.uuid) {
        uuid = *project.uuid;
    }
    insert(QStringLiteral("ZCOMPOSITORDOCUMENT"), key,
        { { "ZTITLE", project.title }, { "ZUUID", uuid }, { "ZTUTORIAL", project.tutorial },
            { "ZCOMPOSITORMODEL", project.compositor ? Value { key } : Value {} } });
    if (!project.compositor) {
        return;
    }
    insert(QStringLiteral("ZCOMPOSITOR"), key, {});
    std::int64_t index = 0;
    for (const std::int64_t entity : project.sources) {
        const std::int64_t row = key * 1000 + index;
        insert(QStringLiteral("ZSOURCELAYER"), row,
            { { "ZCOMPOSITOR", key }, { "Z_FOK_COMPOSITOR", index } });
        const legacy_model::LegacyMediaTimeRange range { legacy_model::LegacyMediaTime { 0, 600, 1, 0 },
            legacy_model::LegacyMediaTime { 600, 600, 1, 0 } };
        insert(QStringLiteral("ZSOURCE"), row,
            { { "Z_ENT", entity }, { "ZUUID", QUuid::createUuid().toString(QUuid::WithoutBraces) },
                { "ZLAYER", row }, { "Z_FOK_LAYER", std::int64_t { 0 } },
                { "ZTIMELINETIMERANGE", legacy_model::rawBytesOf(range) } });
        ++index;
    }
}

QByteArray LegacyStoreFixture::archived(const platform::archive::ArchiveObject& value)
{
    return platform::archive::archivedData(value);
}

} // namespace legacy_migration::testing
