#include "ComposerFixtures.hpp"

#include <PersistentStore/PersistentStore.hpp>
#include <WorkerServices/StoreSources.hpp>

namespace composer_view_test {

model::CompositionDocument emptyDocument(
    std::vector<model::ComposedElement> layers, std::optional<model::ComposedElement> selected)
{
    return model::CompositionDocument(
        model::Composition(QRectF(-640, -360, 1280, 720), std::move(layers), QUuid::createUuid()), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3, model::Orientation::landscape,
        model::OutputResolution::highest, 0, std::move(selected), 0, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, QPointF(), 1);
}

std::shared_ptr<composer_view_model::ComposerViewModel> makeViewModel(const model::CompositionDocument& document,
    std::vector<composer_view_model::ComposerViewModel::ActionStream> actions,
    std::function<void(const model::CompositionDocument&)> save)
{
    using namespace composer_view_model;
    return ComposerViewModel::create(mainViewModelLabel,
        ComposerState { document, ComposerStateMutation::stateInitialized, scratchMarker(), {} }, std::move(actions),
        ViewModelEnvironment { mainQueueClock(),
            save ? std::move(save) : std::function<void(const model::CompositionDocument&)>([](const auto&) {}) });
}

record::RecordingServices storedRecordingServices()
{
    return record::RecordingServices([](const model::Composition& composition) {
        return worker_services::storedVideoLocator(persistent_store::PersistentStore::shared(), composition);
    });
}

} // namespace composer_view_test
