#pragma once

#include <QString>

namespace common {

// The application's translation of `key` (default table); the key itself when there is none.
QString localizedString(const QString& key);

// The same; `comment` only guides translators and takes no part in the lookup.
QString localizedString(const QString& key, const QString& comment);

} // namespace common
