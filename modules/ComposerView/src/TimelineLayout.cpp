#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineState.hpp>

#include <Common/Constants.hpp>
#include <Worker/CompositionPlacement.hpp>

#include <algorithm>
#include <cmath>

namespace composer_view {

namespace Constants = common::Constants;

double timelineContentWidth(const model::Composition& composition, double viewWidth)
{
    std::int64_t endTick = 0;
    for (const auto& layer : composition.composedElements) {
        endTick = std::max(endTick, layer.endTick());
    }
    const double endSeconds = std::ceil(static_cast<double>(endTick) / Constants::timelineTicksPerSecond);
    return Constants::timelinePointsPerSecond * std::max(3600.0, endSeconds + 60) + viewWidth;
}

double collapsedRowHeight(double timelineHeight)
{
    return (timelineHeight - Constants::timelineCompactHeight) / Constants::timelineHeightDifference
        * Constants::timelineRowHeightDifference
        + Constants::timelineCollapsedRowHeight;
}

std::int64_t simpleStyleRowCount(const model::CompositionDocument& document)
{
    return std::max(document.maxLayerCount, worker::lastLayerIndex(document.composition).value_or(-1) + 1);
}

std::optional<std::int64_t> topLayerIndex(const model::CompositionDocument& document, bool isSimpleUIStyle)
{
    if (isSimpleUIStyle) {
        return simpleStyleRowCount(document) - 1;
    }
    return worker::lastLayerIndex(document.composition);
}

TimelineLayout makeLayout(const model::CompositionDocument& document, const TimelineState* timelineState,
    const QSizeF& viewSize, bool isSimpleUIStyle, bool isSingleLayerMode)
{
    const double width = viewSize.width();
    const double height = viewSize.height();
    TimelineLayout layout;
    layout.cursorX = std::round((timelineState != nullptr ? timelineState->cursorPos : 0.25) * width);
    layout.isSingleLayerMode = isSingleLayerMode;
    const double contentWidth = timelineContentWidth(document.composition, width);

    if (isSimpleUIStyle) {
        const std::int64_t rowCount = simpleStyleRowCount(document);
        layout.firstLayerIndex = 0;
        layout.lastLayerIndex = rowCount - 1;
        const double collapsed = collapsedRowHeight(height);
        const std::int64_t selectedRow = layout.lastLayerIndex - document.selectedLayerIndex;
        double rowsBottom = 0;
        for (std::int64_t i = 0; i < rowCount; ++i) {
            double y = (collapsed + Constants::timelineRowSpacing) * static_cast<double>(i);
            if (i > selectedRow) {
                y += Constants::timelineThumbnailHeight - collapsed;
            }
            const double rowHeight = i == selectedRow ? Constants::timelineThumbnailHeight : collapsed;
            layout.rows.push_back({ y, rowHeight });
            rowsBottom = y + rowHeight;
        }
        // Rows past the view's height scroll into it.
        layout.contentSize = QSizeF(contentWidth, std::max(height, rowsBottom));
        return layout;
    }

    layout.firstLayerIndex = timelineState != nullptr ? timelineState->minLayerIndex : 0;
    layout.lastLayerIndex = worker::lastLayerIndex(document.composition).value_or(-1);
    const std::int64_t rowCount = layout.lastLayerIndex - layout.firstLayerIndex + 1;
    const double contentHeight = isSingleLayerMode
        ? Constants::timelineThumbnailHeight
        : Constants::timelineRowPitch * static_cast<double>(rowCount) - Constants::timelineRowSpacing;
    layout.contentSize = QSizeF(contentWidth, contentHeight);
    // The stripes reach two rows past the bottom of the view.
    const auto stripeCount
        = std::max(static_cast<std::int64_t>(std::ceil(height / Constants::timelineRowPitch)) + 2, rowCount);
    for (std::int64_t i = 0; i < stripeCount; ++i) {
        layout.rows.push_back({ Constants::timelineRowPitch * static_cast<double>(i), Constants::timelineThumbnailHeight });
    }
    return layout;
}

} // namespace composer_view
