#include <LegacyMigration/LegacyProjectConversion.hpp>

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyMigration/LegacyLayerBuilding.hpp>
#include <LegacyMigration/LegacySourceConversion.hpp>

#include <Model/ExportFormat.hpp>
#include <Model/OutputSettings.hpp>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace legacy_migration {

using legacy_model::LegacyCompositorDocumentModel;
using legacy_model::LegacyCompositorModel;
using legacy_model::LegacySourceModel;

namespace {

constexpr double canvasWidth = 1024;

// The earlier generation always stored a size; a missing dimension, or proportions that no canvas can have,
// mean its default frame.
QSizeF usableVideoSize(QSizeF size)
{
    const bool usable = std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0
        && size.height() > 0 && model::Composition::isCanvasFrameWithinBounds(legacyCanvasFrame(size));
    return usable ? size : QSizeF(1280, 720);
}

model::OutputResolution outputResolution(QSizeF videoSize)
{
    switch (model::videoPresetFromSize(videoSize).value_or(model::VideoPreset::hd1280x720)) {
    case model::VideoPreset::hd4K3840x2160:
        return model::OutputResolution::highest;
    case model::VideoPreset::hd1920x1080:
        return model::OutputResolution::high;
    case model::VideoPreset::hd1280x720:
        return model::OutputResolution::medium;
    case model::VideoPreset::vga640x480:
        return model::OutputResolution::low;
    }
    return model::OutputResolution::medium;
}

struct PlacedSource {
    std::shared_ptr<LegacySourceModel> source;
    std::int64_t layerIndex = 0;
};

std::vector<PlacedSource> sourcesInOrder(const LegacyCompositorModel& compositor)
{
    std::vector<PlacedSource> placed;
    if (!compositor.sourceLayers()) {
        return placed;
    }
    std::int64_t layerIndex = 0;
    for (const auto& layer : *compositor.sourceLayers()) {
        for (const auto& source : layer.sources().value_or(std::vector<std::shared_ptr<LegacySourceModel>> {})) {
            placed.push_back({ source, layerIndex });
        }
        ++layerIndex;
    }
    return placed;
}

struct ConvertedComposition {
    model::Composition composition;
    std::optional<model::ComposedElement> selected;
};

ConvertedComposition convertCompositor(const LegacyCompositorModel& compositor, std::int64_t selectedLayerIndex,
    std::int64_t playheadTick, LegacyConversionContext& context)
{
    const QSizeF videoSize = usableVideoSize(compositor.videoSize());
    const QRectF canvas = legacyCanvasFrame(videoSize);
    const std::vector<PlacedSource> sources = sourcesInOrder(compositor);

    std::int64_t latestEndTick = 0;
    for (const auto& placed : sources) {
        latestEndTick = std::max(latestEndTick, ticksFromSeconds(cappedEndSeconds(placed.source->timelineTimeRange())));
    }

    std::vector<LegacyLayer> results;
    for (const auto& placed : sources) {
        try {
            const ConvertedSource converted = convertSource(*placed.source, videoSize, context);
            results.push_back(makeComposedElement({ *placed.source, converted.element, converted.bounds,
                                                      placed.layerIndex, latestEndTick, canvas.size(), videoSize },
                context));
        } catch (const std::exception&) {
            // A source whose media is gone or unusable is left out; the project goes on without it.
        }
    }

    std::optional<model::ComposedElement> selected;
    const auto selection = std::ranges::find_if(results, [&](const LegacyLayer& result) {
        return result.layer.layerIndex == selectedLayerIndex && result.layer.startTick <= playheadTick
            && playheadTick <= result.endTick;
    });
    if (selection != results.end()) {
        selected = selection->layer;
    }
    std::vector<model::ComposedElement> layers;
    layers.reserve(results.size());
    for (auto& result : results) {
        layers.push_back(std::move(result.layer));
    }
    return { model::Composition(canvas, std::move(layers), QUuid::createUuid()), std::move(selected) };
}

std::optional<QString> joinedTags(const LegacyCompositorDocumentModel& project)
{
    if (!project.tags()) {
        return std::nullopt;
    }
    QStringList texts;
    for (const auto& tag : *project.tags()) {
        texts.append(tag.tag());
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace

QRectF legacyCanvasFrame(QSizeF videoSize)
{
    const double height = std::round(videoSize.height() * canvasWidth / videoSize.width());
    return { -canvasWidth / 2, -height / 2, canvasWidth, height };
}

ConvertedLegacyProject convertLegacyDocument(
    const LegacyCompositorDocumentModel& project, LegacyConversionContext& context)
{
    if (!project.compositor()) {
        throw LegacyConversionException(LegacyConversionError::nilCompositor);
    }
    const LegacyCompositorModel& compositor = *project.compositor();
    const double playheadSeconds = project.playheadTime().seconds();
    const std::int64_t playheadTick = std::isfinite(playheadSeconds) ? ticksFromSeconds(playheadSeconds) : 0;

    ConvertedComposition converted = convertCompositor(compositor, project.selectedLayerIndex(), playheadTick, context);
    model::CompositionDocument document(std::move(converted.composition), model::AspectRatio::ar16x9,
        model::CameraDevice::wideAngleCamera, context.cameraPosition, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, project.locked(), false, 3, model::Orientation::landscape,
        outputResolution(usableVideoSize(compositor.videoSize())), playheadTick, std::move(converted.selected),
        project.selectedLayerIndex(), joinedTags(project), project.title(), std::nullopt, std::nullopt, QPointF(0, 0),
        1.0);
    model::GalleryDocument gallery(QUuid::createUuid(), project.tutorial(),
        project.lastOpenedDate().value_or(QDateTime::currentDateTimeUtc()), document.tags, project.thumbnailImageData(),
        document.title);
    return { std::move(gallery), std::move(document) };
}

} // namespace legacy_migration
