#pragma once

#include <PhotoLibraryViews/PhotoLibraryAccess.hpp>

#include <QTemporaryDir>

namespace photo_library_views::testing {

// A small library made for a test: albums "Family" and "Trip" with pictures, an "Empty" one, a "Screenshots" folder, two
// movies (one turned by its rotation matrix) and, when fetched, the camera photos with odd EXIF blocks.
class GeneratedLibrary {
public:
    GeneratedLibrary();

    [[nodiscard]] QString path(const QString& relative) const;
    QString addPicture(const QString& relative, QColor colour, QSize size = { 320, 240 }) const;
    [[nodiscard]] PhotoLibraryAccess access(std::shared_ptr<platform::photos::ImageManager> defaultManager) const;

    std::shared_ptr<platform::photos::FolderPhotoLibrary> library;

private:
    QTemporaryDir pictures_;
    QTemporaryDir data_;
};

} // namespace photo_library_views::testing
