#include "ProjectView/ProjectViewServices.hpp"

#include <Camera/Camera.hpp>
#include <CompositionLoader/CompositionLoader.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <PersistentStore/PersistentStore.hpp>

namespace project_view {

ProjectViewServices ProjectViewServices::resolved() const
{
    ProjectViewServices services = *this;
    if (!services.load) {
        services.load = [](const model::CompositionDocument& document, QWidget& view,
                            std::shared_ptr<common::Canceler> canceler) {
            return composition_loader::CompositionLoader::standard().load(document, view, std::move(canceler));
        };
    }
    if (!services.saveDocument) {
        services.saveDocument = [](const model::CompositionDocument& document) {
            persistent_store::PersistentStore::shared().updateCompositionDocument(document);
        };
    }
    if (!services.galleryDocument) {
        services.galleryDocument
            = [](const model::CompositionDocument& document) -> std::optional<model::GalleryDocument> {
            const auto& id = document.persistentStoreId();
            if (!id) {
                return std::nullopt;
            }
            return persistent_store::PersistentStore::shared().galleryDocument(*id);
        };
    }
    if (services.notificationCenter == nullptr) {
        services.notificationCenter = &common::NotificationCenter::defaultCenter();
    }
    if (!services.makeAudioOutput) {
        services.makeAudioOutput = &platform::media::makeDefaultAudioOutput;
    }
    if (!services.makeDisplayLink) {
        services.makeDisplayLink = [] { return std::make_unique<metal_globals::TimerDisplayLink>(); };
    }
    if (!services.dockFloatingPlayer) {
        services.dockFloatingPlayer = [](QWidget* referenceView) {
            if (const auto player = help_view::FloatingViewController::current()) {
                player->setReferenceView(referenceView);
            }
        };
    }
    if (services.camera == nullptr) {
        services.camera = &camera::Camera::shared();
    }
    return services;
}

} // namespace project_view
