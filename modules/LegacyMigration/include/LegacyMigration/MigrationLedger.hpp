#pragma once

#include <platform/settings/UserDefaults.hpp>

#include <QString>

#include <cstdint>
#include <system_error>
#include <vector>

namespace legacy_migration {

// The name of the earlier generation's store in Documents.
inline const QString legacyStoreFileName = QStringLiteral("ZQCyclora.sqlite");

// What the migration keeps in the user defaults across runs and launches: its attempts and whether it is over.
// Which projects are converted already the main store itself tells (MigratedProjects.hpp).
class MigrationLedger {
public:
    explicit MigrationLedger(platform::settings::UserDefaults& defaults)
        : defaults_(defaults)
    {
    }

    // Counts a new attempt and returns its number, 1 for the first ever.
    std::int64_t beginAttempt();

    [[nodiscard]] bool isCompleted() const;
    // Marks the migration over and removes the earlier store (with its journal files) from Documents; every
    // other item there stays. The first removal error is returned; the mark is written whatever happens.
    std::error_code complete(const QString& documentsFolder);
    // Marks the migration over and moves the earlier store (with its journal files) from Documents into `folder`
    // (made when missing), where the user finds it, together with the pictures and movies its projects name:
    // `namedFiles`, paths relative to Documents as the store holds them, keep their relative paths in `folder`, so
    // that the store finds them there. A name leading out of Documents or to no file is passed over; the file, if
    // any, stays where it is. When a file cannot be moved, those moved go back and the migration stays open, so the
    // next start finds everything where it was; the error is returned.
    std::error_code setAside(
        const QString& documentsFolder, const QString& folder, const std::vector<QString>& namedFiles);

    // Where setAside keeps the earlier store in the data folder: "Earlier Projects", numbered when that is taken.
    [[nodiscard]] static QString setAsideFolder(const QString& dataFolder);

private:
    platform::settings::UserDefaults& defaults_;
};

} // namespace legacy_migration
