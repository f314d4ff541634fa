#pragma once

#include <Corvale/PackageServices.hpp>
#include <GalleryView/GalleryEnvironment.hpp>

namespace app_feature {

// The package services over the application's store and folders: workers of every kind, the photo library, the
// sample projects, the gallery picture of a project drawn from its elements' thumbnails, and the reader of the
// earlier generation's packages. Main thread; the store's sources must be installed for the pictures.
[[nodiscard]] corvale::PackageServices standardPackageServices();

// The gallery's environment in the running application: the services above, the default notification centre,
// the shared settings and help settings, the Documents folder and the application's own screens.
[[nodiscard]] gallery_view::GalleryEnvironment standardGalleryEnvironment();

} // namespace app_feature
