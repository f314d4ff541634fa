#pragma once

#include <QString>

namespace persistent_store_test {

// Every row of every table of a store file as text, tables and rows in a fixed order: two dumps are equal
// exactly when the stored contents are.
[[nodiscard]] QString databaseDump(const QString& path);

} // namespace persistent_store_test
