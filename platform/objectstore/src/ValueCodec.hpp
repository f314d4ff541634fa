#pragma once

#include "platform/objectstore/Schema.hpp"
#include "platform/objectstore/Value.hpp"

namespace platform::objectstore::detail {

class Statement;

// The value as the attribute keeps it (float rounded to float, dates in UTC to the millisecond), or
// ObjectStoreException(valueTypeMismatch) for a value of another kind or outside the attribute's range.
[[nodiscard]] Value normalizedValue(const Attribute& attribute, const Value& value);

// Binds any Value by its own kind: integers, booleans and dates as integers, UUIDs as upper-case text.
void bindValue(Statement& statement, int index, const Value& value);
// Reads a column as the attribute's kind; null stays null.
[[nodiscard]] Value readValue(const Statement& statement, int column, const Attribute& attribute);

// Orders values the way SQLite orders the stored forms (null first, numbers, text by UTF-8 bytes, blobs).
[[nodiscard]] int compareValues(const Value& a, const Value& b);
// Equality that ignores the case of ASCII letters only, as SQLite's NOCASE does.
[[nodiscard]] bool equalsIgnoringAsciiCase(const QString& a, const QString& b);

} // namespace platform::objectstore::detail
