#pragma once

#include <QUuid>

#include <map>

namespace model {

// Old to new ids, shared across one duplication so that nested content stays consistent.
using IdMap = std::map<QUuid, QUuid>;

// The copy's id for `id` when its kind takes new ids: the one already in the map, else a new one, entered.
[[nodiscard]] QUuid duplicatedId(IdMap& idMap, const QUuid& id);

} // namespace model
