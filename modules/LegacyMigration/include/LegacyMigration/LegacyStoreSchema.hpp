#pragma once

#include <QString>

#include <vector>

namespace legacy_migration {

// How a column's value becomes an attribute value of a record.
enum class LegacyColumnKind {
    integer,
    real,
    text,
    blob,
    // Seconds since 2001-01-01, as a date.
    date,
    // A keyed archive of one value: a boxed geometry value, a URL or a colour.
    archived,
};

struct LegacyAttributeColumn {
    QString attribute;
    QString column;
    LegacyColumnKind kind;
};

// A to-one relationship: the column holds the target row's key.
struct LegacyToOneColumn {
    QString relationship;
    QString column;
    QString targetTable;
};

// A to-many relationship: the target rows point back through `inverseColumn`; ordered ones carry their position in
// `orderColumn`, unordered ones come in record-key order.
struct LegacyToManyColumn {
    QString relationship;
    QString targetTable;
    QString inverseColumn;
    QString orderColumn;
};

struct LegacyTable {
    QString table;
    // The entity of every row; empty when the rows name theirs through the entity column.
    QString entity;
    std::vector<LegacyAttributeColumn> attributes;
    std::vector<LegacyToOneColumn> toOne;
    std::vector<LegacyToManyColumn> toMany;
};

// Every table, column and key name of the earlier generation's store in one place.
struct LegacyStoreSchema {
    QString keyColumn;
    // The column of a row's entity number and the table that names the numbers.
    QString entityColumn;
    QString entityNamesTable;
    QString entityNumberColumn;
    QString entityNameColumn;
    QString projectTable;
    std::vector<LegacyTable> tables;

    [[nodiscard]] const LegacyTable* table(const QString& name) const;
};

[[nodiscard]] const LegacyStoreSchema& legacyStoreSchema();

} // namespace legacy_migration
