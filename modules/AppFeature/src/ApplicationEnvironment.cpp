#include <AppFeature/ApplicationEnvironment.hpp>

#include <GalleryView/ApplicationScreens.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/Directories.hpp>
#include <Common/NotificationCenter.hpp>
#include <Common/ViewUtilitiesTraits.hpp>
#include <Corvale/EarlierGenerationImport.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <HelpView/HelpSettings.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <SampleProjects/SampleProjects.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/ElementThumbnails.hpp>
#include <Worker/ProjectThumbnail.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/photos/FolderPhotoLibrary.hpp>

namespace app_feature {

namespace {

platform::async::Promise<QByteArray> compositionThumbnail(const model::CompositionDocument& document)
{
    auto services = std::make_shared<const worker::ThumbnailServices>(worker::ThumbnailServices::standard());
    worker::ProjectThumbnailSources sources;
    sources.cached = [](const std::shared_ptr<const model::ThumbnailProvider>& provider, std::int64_t index) {
        return thumbnail_cache::ThumbnailCache::shared().thumbnail(provider, index, false);
    };
    sources.provider = [services](const model::ComposableElementWrapper& element) {
        return worker::thumbnailProvider(element, *services);
    };
    return worker::makeProjectThumbnail(document.composition, common::mainScreenScale(), std::move(sources));
}

} // namespace

corvale::PackageServices standardPackageServices()
{
    corvale::PackageServices services {
        persistent_store::PersistentStore::shared(),
        common::Directories::shared(),
        *worker::WorkerDispatch::shared(),
        platform::photos::FolderPhotoLibrary::standard(),
        [](const QString& name) { return sample_projects::SampleProjects::resourceBundle().path(name, std::nullopt); },
        platform::files::temporaryFolder(),
        &compositionThumbnail,
        {},
    };
    // The reader runs off the main thread, where the settings must not be read: they are read here, as the import
    // that asks for these services starts.
    const corvale::EarlierGenerationSettings settings { app_settings::AppSettings::shared().cameraPosition(),
        drawing::drawingStoreDataProvider() };
    services.earlierGenerationReader
        = [readerServices = services, settings](const corvale::EarlierGenerationPackage& package) {
              return corvale::importEarlierGenerationPackage(readerServices, settings, package);
          };
    return services;
}

gallery_view::GalleryEnvironment standardGalleryEnvironment()
{
    gallery_view::GalleryEnvironment environment;
    environment.packageServices = &standardPackageServices;
    environment.center = &common::NotificationCenter::defaultCenter();
    environment.settings = &app_settings::AppSettings::shared();
    environment.helpSettings = &help_view::HelpSettings::shared();
    environment.isDemoMode = [] { return app_settings::AppSettings::shared().isDemoMode(); };
    environment.documentsFolder = []() -> std::optional<QString> {
        if (const std::optional<QUrl> folder = common::Directories::shared().documentsDirectoryURL()) {
            return folder->toLocalFile();
        }
        return std::nullopt;
    };
    environment.temporaryFolder = platform::files::temporaryFolder();
    return gallery_view::withApplicationScreens(std::move(environment));
}

record::RecordingServices standardRecordingServices()
{
    return record::RecordingServices([](const model::Composition& composition) {
        return worker_services::storedVideoLocator(persistent_store::PersistentStore::shared(), composition);
    });
}

ApplicationEnvironment standardApplicationEnvironment()
{
    return { standardGalleryEnvironment(), standardRecordingServices() };
}

} // namespace app_feature
