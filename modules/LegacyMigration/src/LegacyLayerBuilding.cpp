#include <LegacyMigration/LegacyLayerBuilding.hpp>

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyMigration/LegacyMaskExtraction.hpp>
#include <LegacyMigration/NullWorker.hpp>

#include <platform/files/CheckedPath.hpp>

#include <Common/Constants.hpp>
#include <Common/GeometryRects.hpp>
#include <Common/GeometryTransform.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>

#include <algorithm>
#include <cmath>

namespace legacy_migration {

using legacy_model::LegacySourceModel;
using legacy_model::LegacySourceType;
using platform::geometry::EdgeInsets;

namespace {

// Top, left, bottom and right as fractions of the element's bounds.
struct CropFractions {
    double top = 0;
    double left = 0;
    double bottom = 1;
    double right = 1;
};

struct KindValues {
    QTransform elementTransform;
    QTransform sourceTransform;
    QSizeF placedSize;
    float audioLevel = 1;
};

// The error that names the media when its bounds cannot be placed.
LegacyConversionError unplaceableError(LegacySourceType type)
{
    switch (type) {
    case LegacySourceType::video:
        return LegacyConversionError::videoLoadFailed;
    case LegacySourceType::graphics:
        return LegacyConversionError::unknownGraphicsElement;
    case LegacySourceType::camera:
    case LegacySourceType::image:
        break;
    }
    return LegacyConversionError::imageLoadFailed;
}

KindValues kindValues(const LegacyLayerInputs& inputs)
{
    const auto& source = inputs.source;
    const auto& element = inputs.element;
    switch (source.type()) {
    case LegacySourceType::video:
        if (const auto* video = element.videoElement()) {
            const auto& videoSource = dynamic_cast<const legacy_model::LegacyVideoSourceModel&>(source);
            return { video->transform, source.transform(), video->transform.mapRect(inputs.bounds).size(),
                videoSource.audioLevel() };
        }
        break;
    case LegacySourceType::image:
        if (element.isImageElement()) {
            return { QTransform(), source.transform(), inputs.bounds.size() };
        }
        break;
    case LegacySourceType::camera:
        if (element.isCameraElement()) {
            return { QTransform(), source.transform(), inputs.videoSize };
        }
        break;
    case LegacySourceType::graphics:
        return { QTransform(),
            QTransform::fromTranslate(inputs.bounds.left(), inputs.bounds.top()) * source.transform(),
            inputs.bounds.size() };
    }
    throw LegacyConversionException(LegacyConversionError::unknownSourceType);
}

QRectF subRect(const QRectF& rect, const CropFractions& crop)
{
    return common::applyingNormalizedCropUnflipped(rect, EdgeInsets { crop.top, crop.left, crop.bottom, crop.right });
}

// The earlier crop rectangle was measured in the displayed (transformed) frame from the other vertical edge.
CropFractions cropFractions(const EdgeInsets& insets, const QRectF& bounds, const QTransform& elementTransform)
{
    if (insets == EdgeInsets { 0, 0, 1, 1 }) {
        return {};
    }
    const QRectF displayed = elementTransform.mapRect(bounds);
    const QRectF cropped = subRect(displayed, { 1 - insets.bottom, insets.left, 1 - insets.top, insets.right });
    const QRectF local
        = (elementTransform.inverted() * QTransform::fromTranslate(bounds.width() / 2, bounds.height() / 2))
              .mapRect(cropped);
    return { 1 - local.bottom() / bounds.height(), local.left() / bounds.width(), 1 - local.top() / bounds.height(),
        local.right() / bounds.width() };
}

bool isPlaceable(const QRectF& bounds)
{
    return std::isfinite(bounds.x()) && std::isfinite(bounds.y()) && std::isfinite(bounds.width())
        && std::isfinite(bounds.height()) && bounds.width() > 0 && bounds.height() > 0;
}

void attachMask(const LegacySourceModel& source, const QUuid& layerId, const QTransform& elementTransform,
    LegacyConversionContext& context)
{
    if (!source.maskFilename() || !context.fileDirectory) {
        return;
    }
    try {
        extractMask(platform::files::checkedJoin(
                        *context.fileDirectory, *source.maskFilename(), platform::files::NameKind::relativePath),
            layerId, elementTransform, context.directories);
        context.maskedElementIds.insert(layerId);
    } catch (const std::exception&) {
        // An unreadable or misplaced mask costs the layer its mask, not the layer.
    }
}

} // namespace

std::int64_t ticksFromSeconds(double seconds)
{
    // Beyond any real timeline, and within what a tick count can hold.
    constexpr double limitSeconds = 1e12;
    return static_cast<std::int64_t>(
        std::round(std::clamp(seconds, -limitSeconds, limitSeconds) * common::Constants::ticksPerSecond));
}

double cappedEndSeconds(const legacy_model::LegacyMediaTimeRange& range)
{
    const double end = range.endSeconds();
    if (std::isnan(end)) {
        throw LegacyConversionException(LegacyConversionError::invalidCMTime);
    }
    return std::min(end, legacyEndCapSeconds);
}

LegacyLayer makeComposedElement(const LegacyLayerInputs& inputs, LegacyConversionContext& context)
{
    const auto& source = inputs.source;
    const KindValues kind = kindValues(inputs);
    const QRectF& bounds = inputs.bounds;
    if (!isPlaceable(bounds) || !kind.elementTransform.isInvertible()
        || !isPlaceable(QRectF(QPointF(), kind.placedSize))) {
        throw LegacyConversionException(unplaceableError(source.type()));
    }

    const CropFractions crop = cropFractions(source.cropInsets(), bounds, kind.elementTransform);
    const QRectF anchorRect = subRect(bounds, crop);
    const QPointF anchor = anchorRect.center();
    const QRectF flipped = subRect(bounds, { 1 - crop.bottom, crop.left, 1 - crop.top, crop.right });

    const double canvasWidth = inputs.canvasSize.width();
    const double canvasHeight = inputs.canvasSize.height();
    const QTransform toEarlierFrame(1, 0, 0, -1, kind.placedSize.width() / 2, kind.placedSize.height() / 2);
    const QTransform toCanvas(canvasWidth / inputs.videoSize.width(), 0, 0, -canvasHeight / inputs.videoSize.height(),
        -canvasWidth / 2, canvasHeight / 2);
    const QTransform placement = QTransform::fromTranslate(anchor.x(), anchor.y())
        * QTransform::fromTranslate(0, flipped.top() - anchorRect.top()) * kind.elementTransform * toEarlierFrame
        * kind.sourceTransform * toCanvas;

    const double startSeconds = source.timelineTimeRange().start.seconds();
    if (!std::isfinite(startSeconds)) {
        throw LegacyConversionException(LegacyConversionError::invalidCMTime);
    }
    const std::int64_t startTick = ticksFromSeconds(startSeconds);
    const std::int64_t endTick = ticksFromSeconds(cappedEndSeconds(source.timelineTimeRange()));
    const std::int64_t duration = endTick - startTick;
    if (duration <= 0) {
        throw LegacyConversionException(LegacyConversionError::invalidCMTime);
    }
    const std::int64_t lastNodeTick = std::min(duration, std::max<std::int64_t>(0, inputs.latestEndTick - startTick));

    const QPointF location(placement.dx(), placement.dy());
    const double rotation = common::rotation(placement);
    const QPointF scale = common::scale(placement);
    auto motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(anchor, false,
        std::vector { rendering_model::SegmentedRenderingModelNode::make(0, location, rotation, scale, 1),
            rendering_model::SegmentedRenderingModelNode::make(lastNodeTick, location, rotation, scale, 1) });

    const double trimSeconds = source.trimmedStartTime().seconds();
    const std::int64_t trimTick = std::isfinite(trimSeconds) ? ticksFromSeconds(trimSeconds) : 0;

    std::optional<common::ChromaFilter> chromaFilter;
    if (const auto& chroma = source.chromaFilter()) {
        std::optional<QColor> output;
        if (chroma->outputColor()) {
            output = chroma->outputColor()->toQColor();
        }
        chromaFilter = common::ChromaFilter(
            chroma->enabled(), chroma->chromaColor().toQColor(), output, chroma->threshold(), chroma->smoothing());
    }

    attachMask(source, source.composedElementId(), kind.elementTransform, context);

    model::ComposedElement layer(kind.audioLevel, std::move(chromaFilter),
        EdgeInsets { 1 - crop.bottom, crop.left, 1 - crop.top, crop.right }, inputs.element, source.composedElementId(),
        false, inputs.layerIndex, nullptr, nullptr, std::move(motion), startTick, std::nullopt, trimTick,
        std::make_shared<NullWorker>());
    return { std::move(layer), startTick + lastNodeTick };
}

} // namespace legacy_migration
