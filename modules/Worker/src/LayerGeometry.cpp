#include <Worker/LayerGeometry.hpp>

#include <Worker/ContentTick.hpp>
#include <Worker/PersonSegmentationProvider.hpp>

#include <Common/GeometryRects.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <cmath>

namespace worker {

namespace {

// The element's bounds at the content tick of a local tick, or none.
SweptRect boundsAt(const model::ComposedElement& layer, double localTick)
{
    const auto content = contentTick(layer, localTick);
    if (!content) {
        return std::nullopt;
    }
    return elementBounds(layer.element, *content);
}

} // namespace

bool containsTick(const model::ComposedElement& layer, std::int64_t localTick)
{
    return localTick >= 0 && localTick <= layer.duration();
}

bool containsPoint(const model::ComposedElement& layer, QPointF canvasPoint, double localTick)
{
    const SweptRect bounds = boundsAt(layer, localTick);
    if (!bounds) {
        return false;
    }
    constexpr platform::geometry::EdgeInsets whole { 0, 0, 1, 1 };
    // The part the layer shows: the crop's top and bottom run downwards as the picture's rows do.
    const QRectF cropped
        = common::applyingNormalizedCropUnflipped(*bounds, layer.cropInsets.value_or(whole)).normalized();
    bool invertible = false;
    const QTransform inverse = layer.renderingModel->transform(localTick).inverted(&invertible);
    if (!invertible) {
        return false;
    }
    const QPointF point = inverse.map(canvasPoint);
    return point.x() >= cropped.left() && point.x() < cropped.right() && point.y() >= cropped.top()
        && point.y() < cropped.bottom();
}

SweptRect transformedBounds(const model::ComposedElement& layer, double localTick)
{
    const SweptRect bounds = boundsAt(layer, localTick);
    if (!bounds) {
        return std::nullopt;
    }
    const auto placement = layer.renderingModel->transformAndOpacity(localTick);
    if (!placement) {
        return std::nullopt;
    }
    return placement->first.mapRect(bounds->normalized());
}

std::optional<TransformedBox> transformedBox(const model::ComposedElement& layer, double localTick)
{
    const auto* segmented = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer.renderingModel.get());
    if (segmented == nullptr) {
        return std::nullopt;
    }
    const SweptRect found = boundsAt(layer, localTick);
    if (!found) {
        return std::nullopt;
    }
    const QRectF bounds = found->normalized();
    const QTransform motion = segmented->transform(localTick);
    TransformedBox box;
    box.corners = { motion.map(bounds.topLeft()), motion.map(bounds.topRight()), motion.map(bounds.bottomRight()),
        motion.map(bounds.bottomLeft()) };
    box.anchor = motion.map(segmented->anchor());
    // The content's own orientation first undone, then the motion.
    const QTransform turn = elementTransform(layer.element).inverted() * motion;
    const double length = std::hypot(turn.m11(), turn.m12());
    box.rotation = length == 0 ? QPointF() : QPointF(turn.m11() / length, turn.m12() / length);
    return box;
}

void seek(const model::ComposedElement& layer, bool seekToStartOutside, double localTick, double tolerance)
{
    auto* seekable = dynamic_cast<model::Seekable*>(layer.worker.get());
    if (seekable == nullptr) {
        return;
    }
    if (const auto content = contentTick(layer, localTick)) {
        seekable->seek(*content, tolerance);
    } else if (seekToStartOutside) {
        seekable->seek(0, tolerance);
    }
}

void applyPersonSegmentation(const model::ComposedElement& layer)
{
    if (auto* provider = dynamic_cast<PersonSegmentationProvider*>(layer.worker.get())) {
        provider->setPersonSegmentationEnabled(layer.isPersonSegmentationEnabled);
    }
}

} // namespace worker
