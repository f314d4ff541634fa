#pragma once

#include <GalleryView/GalleryEnvironment.hpp>

namespace gallery_view {

// The environment with the application's own screens and players: the tutorial index, the settings, the
// what's-new book, the floating tutorial player and the import's file dialog. The store, folders, settings and
// the migration screen stay as given.
[[nodiscard]] GalleryEnvironment withApplicationScreens(GalleryEnvironment environment);

} // namespace gallery_view
