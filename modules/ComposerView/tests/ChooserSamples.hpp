#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>

namespace composer_view::testing {

// Files a user may pick, made in `folder`; each function returns the file's path.
QString writeMovie(const QString& folder, const QString& name);
QString writeJpeg(const QString& folder, const QString& name, QSize size, QColor color);
// Two pages drawn by Qt, or none (a document whose page tree is empty).
QString writePdf(const QString& folder, const QString& name, int pages);
// A PDF as scanners write it: `pages` pages of one JPEG picture each, 64 x 48, red, green, blue, red... The media
// probe takes it for a motion-JPEG movie.
QString writeScannedPdf(const QString& folder, const QString& name, int pages);
// A document of the drawing product holding one picture clip; disguised: its first word is the product's own.
QString writeDrawingDocument(const QString& folder, const QString& name, bool disguised = false);
// A document of the drawing product holding an animation of three frames at 12 a second.
QString writeAnimationDocument(const QString& folder, const QString& name);
// A document of the drawing product whose main clip is a 640 x 480 scene (its drawn bounds 64 x 48) placing a
// two-frame animation from its 30th tick to its 180th.
QString writeCompositionDocument(const QString& folder, const QString& name);
QString writeBytes(const QString& folder, const QString& name, const QByteArray& bytes);
// An npm package's file (scripts/fetch-exif-samples, scripts/fetch-document-samples), when it was fetched.
std::optional<QString> exifSample(const QString& name);
std::optional<QString> documentSample(const QString& relativePath);

} // namespace composer_view::testing
