#pragma once

#include <Corvale/PackageServices.hpp>
#include <GalleryView/GalleryEnvironment.hpp>
#include <Record/RecordingServices.hpp>

namespace app_feature {

// The package services over the application's store and folders: workers of every kind, the photo library, the
// sample projects, the gallery picture of a project drawn from its elements' thumbnails, and the reader of the
// earlier generation's packages, with the settings as they are now. Main thread; the store's sources must be
// installed for the pictures.
[[nodiscard]] corvale::PackageServices standardPackageServices();

// The gallery's environment in the running application: the services above, the default notification centre,
// the shared settings and help settings, the Documents folder and the application's own screens.
[[nodiscard]] gallery_view::GalleryEnvironment standardGalleryEnvironment();

// What every screen of the window is built with, made in one place so that no screen wires its own: the
// gallery's environment, and the recordings' services, which also find the movies of video layers for playback.
struct ApplicationEnvironment {
    gallery_view::GalleryEnvironment gallery;
    record::RecordingServices recording;
};

// The recordings' services in the running application: the movies of video layers where the shared store keeps
// them, the application's camera, alerts over the key window and the temporary folder. Main thread.
[[nodiscard]] record::RecordingServices standardRecordingServices();

// The gallery's environment and the recordings' services above.
[[nodiscard]] ApplicationEnvironment standardApplicationEnvironment();

} // namespace app_feature
