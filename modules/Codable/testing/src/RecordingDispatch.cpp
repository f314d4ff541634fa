#include <DocumentTestFixtures/RecordingDispatch.hpp>

namespace document_test_fixtures {

RecordingWorker::RecordingWorker(model::ComposableElementWrapper::Kind kind)
    : kind(kind)
    , id_(QUuid::createUuid())
{
}

QUuid RecordingWorker::id() const
{
    return id_;
}

std::vector<QUuid> RecordingWorker::loadableIds() const
{
    return {};
}

void RecordingWorker::composedLoadables(
    const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const
{
}

void RecordingWorker::addLoadables(double, model::LoadableMap&) const { }

std::shared_ptr<metal_globals::MetalRenderer> RecordingWorker::render(const model::RenderContext&)
{
    return nullptr;
}

std::shared_ptr<model::Worker> RecordingDispatch::makeWorker(const model::ComposableElementWrapper& element) const
{
    ++madeCount;
    return std::make_shared<RecordingWorker>(element.kind());
}

void RecordingDispatch::setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const
{
    auto& recording = dynamic_cast<RecordingWorker&>(worker);
    if (recording.kind == model::ComposableElementWrapper::Kind::cameraElement
        || recording.kind == model::ComposableElementWrapper::Kind::videoElement) {
        recording.personSegmentation = enabled;
    }
}

} // namespace document_test_fixtures
