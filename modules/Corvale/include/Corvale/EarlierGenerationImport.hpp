#pragma once

#include <Corvale/PackageServices.hpp>

#include <Model/CaptureSettings.hpp>
#include <Model/GalleryDocument.hpp>
#include <PersistentStore/DrawingRecords.hpp>

#include <platform/async/Promise.hpp>

namespace corvale {

// What converting an earlier project takes from the application beyond the package services.
struct EarlierGenerationSettings {
    model::CameraPosition cameraPosition = model::CameraPosition::front;
    persistent_store::DrawingStoreDataProvider drawingData;
};

// Reads an earlier-generation package into a new project: the project from its data entry, each source's media
// into the element's assets folder, masks into a private folder from which the conversion turns them into layer
// masks; then the conversion and the store insert on the main queue. Runs on the calling (background) thread
// up to the conversion. Throws or rejects with CorvaleImportException, LegacyConversionException or the store's
// error; files written for a failed import are removed again.
platform::async::Promise<model::GalleryDocument> importEarlierGenerationPackage(const PackageServices& services,
    const EarlierGenerationSettings& settings, const EarlierGenerationPackage& package);

} // namespace corvale
