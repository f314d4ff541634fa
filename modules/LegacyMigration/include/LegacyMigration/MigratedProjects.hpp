#pragma once

#include <QString>
#include <QUuid>

namespace persistent_store {
class PersistentStore;
}

namespace legacy_migration {

// Which earlier projects the main store holds already. A converted project's gallery entry takes an id made from
// the earlier project's own key, so the entry, saved in the same transaction as the project, is the mark that the
// project was converted: a run killed at any point leaves a project either stored and known, or neither.

// The gallery id of the project converted from the earlier project with this key (its uuid, else its record key).
[[nodiscard]] QUuid migratedProjectId(const QString& projectKey);

// The main store holds the project converted from the earlier project with this key.
[[nodiscard]] bool isMigrated(persistent_store::PersistentStore& store, const QString& projectKey);

} // namespace legacy_migration
