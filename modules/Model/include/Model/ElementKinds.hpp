#pragma once

#include <QUuid>

#include <map>

namespace model {

// Old to new ids, shared across one duplication so that nested content stays consistent.
using IdMap = std::map<QUuid, QUuid>;

} // namespace model
