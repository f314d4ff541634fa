#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <set>

namespace corvale::names {

inline const QString compositionEntry = QStringLiteral("zqcy2.data");
inline const QString drawingSequenceEntry = QStringLiteral("zqcy3.data");
inline const QString earlierGenerationEntry = QStringLiteral("zqcy.data");
inline const QString mapEntry = QStringLiteral("map.data");
inline const QString thumbnailEntry = QStringLiteral("thumbnail.data");
inline const QString documentJsonEntry = QStringLiteral("document.json");
inline const QString thumbnailPngEntry = QStringLiteral("thumbnail.png");
inline const QString zipExtension = QStringLiteral("zip");

// The 36-character upper-case form that packages name items by.
[[nodiscard]] QString uuidText(const QUuid& id);

// The name of a layer's mask entry: its identifier and ".PNG".
[[nodiscard]] QString maskEntryName(const QUuid& layerId);

// A file's base name from a project's filename: its last path component without control characters, cut to
// at most 200 UTF-8 bytes; "project" for none, "", "." and "..".
[[nodiscard]] QString exportBaseName(const std::optional<QString>& filename);

// The extension of a name: the text after the last period of its last component, "" without one.
[[nodiscard]] QString pathExtension(const QString& name);

// Entry names within one archive: a name already taken gets "-2", "-3", ... before its extension.
class UniqueEntryNames {
public:
    explicit UniqueEntryNames(std::set<QString> reserved = {});
    [[nodiscard]] QString claim(const QString& wanted);

private:
    std::set<QString> taken_;
};

} // namespace corvale::names
