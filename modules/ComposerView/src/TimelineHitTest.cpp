#include <ComposerView/TimelineHitTest.hpp>
#include <ComposerView/TimelineLayout.hpp>

#include <Common/Constants.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/CompositionPlacement.hpp>

#include <algorithm>
#include <cmath>

namespace composer_view {

namespace Constants = common::Constants;

namespace {

// Points from the touch to the layer's span on the content; 0 inside it.
double distance(const model::ComposedElement& layer, double inset, double x)
{
    const auto start = static_cast<double>(layer.startTick);
    const double end = start + static_cast<double>(layer.renderingModel ? layer.renderingModel->duration() : 0);
    const double startX = inset + Constants::timelinePointsPerTick * start;
    const double endX = inset + Constants::timelinePointsPerTick * end;
    return startX - x > 0 ? startX - x : std::max(x - endX, 0.0);
}

std::optional<std::int64_t> touchedLayerIndex(const model::CompositionDocument& document, bool isSimpleUIStyle,
    std::int64_t topIndex, const QSizeF& viewSize, const QPointF& location)
{
    if (isSimpleUIStyle && viewSize.height() != Constants::timelineExpandedHeight) {
        // Only the selected row is open.
        const double top = (collapsedRowHeight(viewSize.height()) + Constants::timelineRowSpacing)
            * static_cast<double>(topIndex - document.selectedLayerIndex);
        if (location.y() < top || location.y() >= top + Constants::timelineThumbnailHeight) {
            return std::nullopt;
        }
        return document.selectedLayerIndex;
    }
    const auto row = std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(
                                                (location.y() + Constants::timelineRowSpacing * 0.5) / Constants::timelineRowPitch)),
        0);
    return topIndex - row;
}

} // namespace

std::optional<TimelineGrab> timelineGrab(
    const model::CompositionDocument& document, bool isSimpleUIStyle, const QSizeF& viewSize, const QPointF& location)
{
    const std::optional<std::int64_t> topIndex = topLayerIndex(document, isSimpleUIStyle);
    if (!topIndex) {
        return std::nullopt;
    }
    const auto layerIndex = touchedLayerIndex(document, isSimpleUIStyle, *topIndex, viewSize, location);
    if (!layerIndex) {
        return std::nullopt;
    }
    const double inset = std::round(viewSize.width() * 0.25);

    const model::ComposedElement* candidate = nullptr;
    bool isOnSelected = false;
    const auto& selected = document.selectedComposedElement;
    if (selected && selected->layerIndex == *layerIndex && distance(*selected, inset, location.x()) <= selectedLayerReach) {
        candidate = &*selected;
        isOnSelected = true;
    } else {
        double nearest = 0;
        for (const auto& layer : document.composition.composedElements) {
            if (layer.layerIndex != *layerIndex) {
                continue;
            }
            const double d = distance(layer, inset, location.x());
            if (candidate == nullptr ? d <= otherLayerReach : d < nearest) {
                candidate = &layer;
                nearest = d;
            }
        }
    }
    if (candidate == nullptr) {
        return std::nullopt;
    }
    const auto* motion = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(candidate->renderingModel.get());
    if (motion == nullptr) {
        return std::nullopt;
    }
    std::optional<std::int64_t> hitNode;
    double nearestNode = 0;
    const auto& nodes = motion->nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double nodeX = Constants::timelinePointsPerTick * static_cast<double>(nodes[i]->tick() + candidate->startTick)
            + inset;
        const double d = std::abs(nodeX - location.x());
        if (!hitNode ? d <= nodeReach : d < nearestNode) {
            hitNode = static_cast<std::int64_t>(i);
            nearestNode = d;
        }
    }
    if (isOnSelected && hitNode) {
        return TimelineGrab { candidate->id, TimelineTrackOperation::trim, *hitNode };
    }
    return TimelineGrab { candidate->id, TimelineTrackOperation::move, -1 };
}

} // namespace composer_view
