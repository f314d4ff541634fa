#pragma once

#include <LegacyMigration/MigratedProjects.hpp>
#include <LegacyMigration/MigrationLedger.hpp>
#include <LegacyMigration/MigrationServices.hpp>

#include <platform/objectstore/ObjectId.hpp>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace legacy_migration {

class LegacyStoreReader;

// Marks the migration over and removes the earlier store's files; everything else in Documents stays.
void deleteLegacyData(const MigrationServices& services);

// The folder in the data folder where the earlier store is kept when projects were lost; none without a data
// folder.
[[nodiscard]] std::optional<QString> legacyDataSetAsideFolder(const MigrationServices& services);
// Marks the migration over and moves the earlier store's files from Documents into `folder`, with the pictures and
// movies it names. When they cannot be moved, all of them stay in Documents and the migration stays open, to be run
// again at the next start; false then.
[[nodiscard]] bool setLegacyDataAside(const MigrationServices& services, const QString& folder);

// What became of one project the run tried to convert: the stored gallery record, or why it was lost.
struct MigrationResult {
    std::optional<platform::objectstore::ObjectId> storedObject;
    QString failure;
    // The project's title in the earlier store; none when it has none or its row could not be read.
    std::optional<QString> title;

    [[nodiscard]] bool succeeded() const { return storedObject.has_value(); }
};

// Converts every project of the earlier store into the main store, one project per turn of the main queue so
// that the window repaints in between. Tutorials and projects the main store holds already are passed over; a
// project that cannot be read, converted or stored is lost alone. Runs on the main thread only.
class MigrationRun : public std::enable_shared_from_this<MigrationRun> {
public:
    struct Observer {
        // A converted project has just been saved in the main store, before the run goes on.
        std::function<void()> stored;
        // Projects looked at so far, of all in the store.
        std::function<void(std::size_t done, std::size_t all)> progressed;
        // Every project was looked at; the results of those tried, in store order.
        std::function<void(const std::vector<MigrationResult>& results)> finished;
        // The run could not start or go on; nothing more follows.
        std::function<void(const QString& description)> failed;
    };

    MigrationRun(MigrationServices services, Observer observer);
    ~MigrationRun();
    MigrationRun(const MigrationRun&) = delete;
    MigrationRun& operator=(const MigrationRun&) = delete;

    // Takes over the earlier image duration, then, when the application is active and Documents is known,
    // opens the earlier store and starts converting.
    void start();

    [[nodiscard]] static std::size_t lostCount(const std::vector<MigrationResult>& results);

private:
    void migrateImageDuration();
    void scheduleNext();
    void migrateNext();
    [[nodiscard]] std::optional<MigrationResult> migrateProject(std::int64_t key);
    void finish();
    void fail(const QString& description);

    MigrationServices services_;
    Observer observer_;
    std::optional<QString> documents_;
    std::unique_ptr<LegacyStoreReader> reader_;
    std::vector<std::int64_t> keys_;
    MigratedProjectKeys projectKeys_;
    std::size_t next_ = 0;
    std::vector<MigrationResult> results_;
};

} // namespace legacy_migration
