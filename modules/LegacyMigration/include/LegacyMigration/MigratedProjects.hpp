#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <set>

namespace persistent_store {
class PersistentStore;
}

namespace legacy_migration {

// Which earlier projects the main store holds already. A converted project's gallery entry takes an id made from
// the earlier project's own key, so the entry, saved in the same transaction as the project, is the mark that the
// project was converted: a run killed at any point leaves a project either stored and known, or neither.

// The keys of the earlier projects, told record by record in store order. A project is known by its uuid, as
// earlier versions knew every project, but only the first record read with that uuid: a later record with the
// same uuid (a project exported and imported again) and a record without one are known by their record key.
// Every run reads the records in the same order, so each record keeps its key across runs and kills, and the
// entries earlier versions wrote still mark the records they were made from.
class MigratedProjectKeys {
public:
    [[nodiscard]] QString keyOf(std::int64_t recordKey, const std::optional<QUuid>& uuid);

private:
    std::set<QUuid> seen_;
};

// The gallery id of the project converted from the earlier project with this key.
[[nodiscard]] QUuid migratedProjectId(const QString& projectKey);

// The main store holds the project converted from the earlier project with this key.
[[nodiscard]] bool isMigrated(persistent_store::PersistentStore& store, const QString& projectKey);

} // namespace legacy_migration
