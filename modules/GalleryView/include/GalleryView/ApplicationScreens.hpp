#pragma once

#include <GalleryView/GalleryEnvironment.hpp>

namespace gallery_view {

// The environment with the application's own screens and players: the tutorial index, the settings, the
// what's-new book, the floating tutorial player, the import's file dialog and the migration screen, which works
// with the given store, folders and settings. Those stay as given.
[[nodiscard]] GalleryEnvironment withApplicationScreens(GalleryEnvironment environment);

} // namespace gallery_view
