#pragma once

#include <LegacyMigration/LegacyStoreSchema.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace legacy_migration::testing {

// An earlier store written through the sqlite3 API with the schema's names, in WAL mode; the writer stays open
// (and its journal unmerged) until the fixture goes.
class LegacyStoreFixture {
public:
    using Value = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

    explicit LegacyStoreFixture(const QString& path, const LegacyStoreSchema& schema = legacyStoreSchema());
    ~LegacyStoreFixture();
    LegacyStoreFixture(const LegacyStoreFixture&) = delete;
    LegacyStoreFixture& operator=(const LegacyStoreFixture&) = delete;

    // A project row with its compositor and every source on a layer of its own, each one second long; sources
    // are given by entity number (1 camera, 2 video, 3 image, 4 graphics, 5 an unknown kind).
    struct Project {
        QString title;
        std::optional<QString> uuid;
        Value tutorial;
        bool compositor = true;
        std::vector<std::int64_t> sources;
    };
    void insertProject(std::int64_t key, const Project& project);

    // Inserts a row with the given key and columns.
    void insert(const QString& table, std::int64_t key, std::initializer_list<std::pair<const char*, Value>> columns);
    void execute(const QString& sql);

    static QByteArray archived(const platform::archive::ArchiveObject& value);

private:
    sqlite3* database_ = nullptr;
};

} // namespace legacy_migration::testing
