#include <Worker/ProjectDocuments.hpp>

#include <Worker/CompositionElement.hpp>
#include <Worker/DocumentEdits.hpp>

#include <ProjectSettings/ProjectSizes.hpp>

#include <QDateTime>

namespace worker {

model::CompositionDocument newProject(const project_settings::ProjectSettingsProvider& settings)
{
    constexpr std::int64_t layerRows = 3;
    return model::CompositionDocument(emptyComposition(project_settings::canvasRect(settings, nullptr)),
        settings.aspectRatio(), settings.cameraDevice(), settings.cameraPosition(), settings.captureType(),
        std::nullopt, model::defaultGifFrameRate, std::nullopt, std::nullopt, false, false, layerRows,
        settings.orientation(), settings.outputResolution(), 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, QPointF(0, 0), 1);
}

model::CompositionDocument duplicating(const model::CompositionDocument& document, model::IdMap& idMap,
    const codable::ElementKindDispatch& dispatch)
{
    model::Composition composition = duplicating(document.composition, idMap, dispatch);
    std::optional<model::ComposedElement> selection;
    if (const auto position = selectedComposedElementIndex(document);
        position && *position < composition.composedElements.size()) {
        selection = composition.composedElements[*position];
    }
    return model::CompositionDocument(std::move(composition), document.aspectRatio, document.cameraDevice,
        document.cameraPosition, document.captureType, document.filename, document.gifFrameRate, document.imageFormat,
        document.imageQuality, document.isLocked, document.isTutorial, document.maxLayerCount, document.orientation,
        document.outputResolution, document.playheadTick, std::move(selection), document.selectedLayerIndex,
        document.tags, document.title, document.videoCameraResolution, document.videoFileFormat, document.viewCenter,
        document.viewScale);
}

model::GalleryDocument newGalleryDocument()
{
    return model::GalleryDocument(
        QUuid::createUuid(), false, QDateTime::currentDateTime(), std::nullopt, std::nullopt, std::nullopt);
}

model::GalleryDocument duplicating(const model::GalleryDocument& document)
{
    return model::GalleryDocument(QUuid::createUuid(), document.isTutorial, QDateTime::currentDateTime(),
        document.tags, document.thumbnailData, document.title);
}

} // namespace worker
