#pragma once

#include <Model/GalleryDocument.hpp>

#include <QSet>
#include <QString>

#include <optional>

namespace gallery_view {

// The words of a search: lower-cased, split at white space, empty pieces dropped. None means no search.
[[nodiscard]] QSet<QString> searchWords(const std::optional<QString>& searchString);

// Whether a search hides the project: it shows only projects with a tag word equal to a search word (whole
// words after lower-casing; the title plays no part).
[[nodiscard]] bool isExcludedByFilter(const model::GalleryDocument& document, const QSet<QString>& words);

} // namespace gallery_view
