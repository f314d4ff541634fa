#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ClassSet.hpp>

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// The keyed archives of a package: reading them within bounds, with the classes each entry may hold.
namespace corvale::package_archives {

// The classes a document entry may hold; their decoders are registered on the first call.
[[nodiscard]] const platform::archive::ClassSet& documentClasses();

// The root of an archive when it is a dictionary whose keys are all strings; none for any other root. Errors of
// damaged archives and disallowed classes pass on (platform::archive exceptions).
[[nodiscard]] std::optional<platform::archive::ObjectDictionary> stringKeyedDictionary(
    const QByteArray& bytes, const platform::archive::ClassSet& allowed);

// An archive of a dictionary from strings to strings, and back; none when the root is anything else. Reading
// throws CorvaleImportException(packageRejected) for a key that repeats.
[[nodiscard]] QByteArray archivedStringMap(const std::map<QString, QString>& map);
[[nodiscard]] std::optional<std::map<QString, QString>> stringMap(const QByteArray& bytes);

} // namespace corvale::package_archives
