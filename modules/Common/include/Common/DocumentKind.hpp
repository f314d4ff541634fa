#pragma once

#include <QString>

#include <optional>

namespace common {

// What a file the user hands over holds, as far as adding it to a project goes.
enum class DocumentKind {
    movie,
    picture,
    pdf,
    // A document of the drawing product: a zip archive, its first word disguised or not.
    drawingDocument,
};

// Decided by what the file is, never by its name. The leading bytes decide first: a zip signature (plain or the
// drawing product's disguise) makes a drawing-product document and "%PDF-" within the first kilobyte (as far as
// PDF readers look for it) a PDF, whatever pictures or sounds they carry inside, unless the file starts with the
// signature of a picture or a movie (JPEG, PNG, GIF, an ISO media or QuickTime box, Matroska, AVI), whose metadata
// may mention "%PDF-". Otherwise a movie when the media reader plays it as one, a picture when the picture reader
// recognises it. None for anything else or a file that cannot be opened. Says nothing about whether the kind's own
// reader then accepts the whole file.
[[nodiscard]] std::optional<DocumentKind> documentKind(const QString& path);

} // namespace common
