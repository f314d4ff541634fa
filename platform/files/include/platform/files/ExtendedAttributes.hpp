#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::files {

// Named extended attributes of a file or folder. Linux keeps user attributes in the "user." namespace, so a
// name is written as "user.<name>"; reads accept both "user.<name>" and the bare name, which files brought from
// other systems may carry. A name that already starts with "user." is used as it is.
// Failures (missing file, a file system without attributes, no permission) throw a FilesException.

void setExtendedAttribute(const QString& path, const QString& name, const QByteArray& value);
// Absent when the file carries no such attribute.
[[nodiscard]] std::optional<QByteArray> extendedAttribute(const QString& path, const QString& name);
// Removes the "user." form; removing an attribute that is not there is not an error.
void removeExtendedAttribute(const QString& path, const QString& name);

} // namespace platform::files
