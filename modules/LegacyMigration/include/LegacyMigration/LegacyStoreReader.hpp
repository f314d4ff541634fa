#pragma once

#include <LegacyMigration/LegacyStoreSchema.hpp>

#include <LegacyModel/LegacyRecord.hpp>

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace legacy_migration {

// Reads the earlier generation's store through a private copy (with its journal files), so that the user's file
// stays as it is. The copy is made in a new folder from `copyFolderPattern` (a QTemporaryDir template) and goes
// with the reader; a working folder's pattern lets the next start remove a copy that a killed run left. Every name
// comes from the schema, checked against the store before anything is read; a store of another layout or a row
// that cannot be read throws MigrationException(nilLegacyContext). An attribute's value past its bound is left out
// unread, as if absent: only keys, entity numbers and positions past theirs refuse the row.
class LegacyStoreReader {
public:
    LegacyStoreReader(const QString& storePath, const QString& copyFolderPattern,
        const LegacyStoreSchema& schema = legacyStoreSchema());
    ~LegacyStoreReader();
    LegacyStoreReader(const LegacyStoreReader&) = delete;
    LegacyStoreReader& operator=(const LegacyStoreReader&) = delete;

    // The keys of the project rows, in key order.
    [[nodiscard]] std::vector<std::int64_t> projectKeys() const;
    // One project row with everything it holds.
    [[nodiscard]] std::shared_ptr<const legacy_model::LegacyRecord> projectRecord(std::int64_t key) const;
    // The files beside the store that its rows name, of every project alike, as the conversion finds them: relative
    // paths and mask files as stored, and the last name of each file URL. Unchecked: they are the store's words.
    [[nodiscard]] std::vector<QString> namedFiles() const;

private:
    [[nodiscard]] std::shared_ptr<const legacy_model::LegacyRecord> readRow(
        const LegacyTable& table, std::int64_t key) const;
    void checkLayout() const;

    const LegacyStoreSchema& schema_;
    QTemporaryDir copyFolder_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_;
    std::map<std::int64_t, QString> entityNames_;
};

} // namespace legacy_migration
