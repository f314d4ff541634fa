#include <PhotoLibraryViews/PhotoLibraryAccess.hpp>

namespace photo_library_views {

PhotoLibraryAccess PhotoLibraryAccess::standard()
{
    return { platform::photos::FolderPhotoLibrary::standard(), common::FolderPhotoLibraryAuthorizer::standard(),
        std::make_shared<platform::photos::CachingImageManager>() };
}

} // namespace photo_library_views
