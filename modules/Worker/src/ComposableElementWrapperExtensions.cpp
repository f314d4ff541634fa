#include "Worker/ComposableElementWrapperExtensions.hpp"

#include "Worker/CameraElementWorker.hpp"
#include "Worker/CompositionWorker.hpp"
#include "Worker/DrawingSequenceWorker.hpp"
#include "Worker/ImageElementWorker.hpp"
#include "Worker/PdfElementWorker.hpp"
#include "Worker/PersonSegmentationProvider.hpp"
#include "Worker/TextElementWorker.hpp"
#include "Worker/VideoElementWorker.hpp"
#include "Worker/WorkerErrors.hpp"

namespace worker {

using Kind = model::ComposableElementWrapper::Kind;

WorkerDispatch::WorkerDispatch(WorkerServices services, std::map<Kind, WorkerFactory> factories)
    : services_(std::move(services))
    , factories_(std::move(factories))
{
}

const std::shared_ptr<const WorkerDispatch>& WorkerDispatch::shared()
{
    // Immutable once made; its default services resolve the installed sources when a worker is made.
    static const auto dispatch = std::make_shared<const WorkerDispatch>();
    return dispatch;
}

std::shared_ptr<model::Worker> WorkerDispatch::makeWorker(const model::ComposableElementWrapper& element) const
{
    if (const auto* composition = element.composition()) {
        return std::make_shared<CompositionWorker>(*composition);
    }
    if (const auto* image = element.imageElement()) {
        return ImageElementWorker::create(QUuid::createUuid(), *image, services_);
    }
    if (const auto* video = element.videoElement()) {
        return VideoElementWorker::create(QUuid::createUuid(), *video, services_);
    }
    if (const auto* text = element.textElement()) {
        return TextElementWorker::create(QUuid::createUuid(), *text, services_);
    }
    if (const auto* pdf = element.pdfElement()) {
        if (auto pages = services_.storedPdfPageSource()) {
            return PdfElementWorker::create(QUuid::createUuid(), *pdf, std::move(pages));
        }
    }
    if (const auto* sequence = element.drawingSequence()) {
        if (auto drawings = services_.storedDrawingSource()) {
            return DrawingSequenceWorker::create(QUuid::createUuid(), *sequence, std::move(drawings));
        }
    }
    if (const auto* camera = element.cameraElement()) {
        return std::make_shared<CameraElementWorker>(QUuid::createUuid(), *camera, services_);
    }
    const auto factory = factories_.find(element.kind());
    if (factory == factories_.end() || !factory->second) {
        throw ElementKindDispatchException(
            ElementKindDispatchError::noWorkerFactory, std::to_string(static_cast<int>(element.kind())));
    }
    return factory->second(element);
}

void WorkerDispatch::setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const
{
    if (auto* provider = dynamic_cast<PersonSegmentationProvider*>(&worker)) {
        provider->setPersonSegmentationEnabled(enabled);
    }
}

void appendDrawings(const model::ComposableElementWrapper& element, std::vector<model::Drawing>& drawings)
{
    if (const auto* composition = element.composition()) {
        for (const auto& layer : composition->composedElements) {
            appendDrawings(layer.element, drawings);
        }
    } else if (const auto* sequence = element.drawingSequence()) {
        drawings.insert(drawings.end(), sequence->drawings.begin(), sequence->drawings.end());
    }
}

std::map<QUuid, model::Drawing> drawingsByID(const model::ComposableElementWrapper& element)
{
    std::vector<model::Drawing> drawings;
    appendDrawings(element, drawings);
    std::map<QUuid, model::Drawing> byId;
    for (auto& drawing : drawings) {
        byId.try_emplace(drawing.id, std::move(drawing));
    }
    return byId;
}

} // namespace worker
