#include <ComposerView/ComposerScreenLayout.hpp>

#include <Common/Constants.hpp>

namespace composer_view {

ComposerScreenLayout composerScreenLayout(const ComposerScreenMetrics& metrics)
{
    ComposerScreenLayout layout;
    const QRectF root(QPointF(0, 0), metrics.rootSize);
    const QRectF safe = root.marginsRemoved(metrics.safeInsets);
    layout.canvasContainerView = safe;
    layout.upperToolContainerView = QRectF(
        safe.left(), safe.top() + metrics.upperToolViewTop, safe.width(), metrics.upperToolViewHeight);
    const double timelineBottom = safe.bottom() + metrics.timelineBottom;
    layout.timelineContainerView
        = QRectF(safe.left(), timelineBottom - metrics.timelineHeight, safe.width(), metrics.timelineHeight);
    layout.lowerToolContainerView = QRectF(safe.left(), layout.timelineContainerView.top()
            - metrics.lowerToolViewHeight, safe.width(), metrics.lowerToolViewHeight);
    layout.sizingView = QRectF(safe.left(), layout.upperToolContainerView.bottom(), safe.width(),
        layout.lowerToolContainerView.top() - layout.upperToolContainerView.bottom());
    if (metrics.hasComposedElementTools) {
        layout.composedElementToolsContainerView = QRectF(
            safe.left(), layout.timelineContainerView.bottom(), safe.width(), metrics.composedElementToolsHeight);
    }
    const QRectF& timeline = layout.timelineContainerView;
    layout.expandButtonView = QRectF(safe.left() + metrics.expandLeading, timeline.top(),
        ComposerScreenLayout::sideColumnWidth, timeline.height());
    layout.simpleAddButtonsView = QRectF(safe.right() - ComposerScreenLayout::sideColumnWidth, timeline.top(),
        ComposerScreenLayout::sideColumnWidth, timeline.height());
    layout.tutorialHelpButtonTopCenter = QPointF(
        root.center().x(), layout.upperToolContainerView.bottom() + ComposerScreenLayout::tutorialButtonGap);
    layout.leftMaskView = QRectF(0, 0, safe.left(), root.height());
    layout.rightMaskView = QRectF(safe.right(), 0, root.right() - safe.right(), root.height());
    layout.topMaskView = QRectF(safe.left(), 0, safe.width(), safe.top());
    layout.bottomMaskView = QRectF(safe.left(), safe.bottom(), safe.width(), root.bottom() - safe.bottom());
    return layout;
}

ComposerBarHeights composerBarHeights(
    platform::ui::SizeClass horizontal, platform::ui::SizeClass vertical, double navigationBarHeight, bool isSimpleUIStyle)
{
    using platform::ui::SizeClass;
    ComposerBarHeights heights;
    const auto setBars = [&heights](double upper, double lower, double tools) {
        heights.upperToolViewHeight = upper;
        heights.lowerToolViewHeight = lower;
        heights.composedElementToolsHeight = tools;
    };
    if (vertical == SizeClass::compact) {
        setBars(40, 44, 54);
    } else if (horizontal == SizeClass::compact) {
        setBars(88, 88, 108);
    } else {
        setBars(navigationBarHeight, 44, 54);
    }
    heights.showsExpandButton = isSimpleUIStyle && vertical == SizeClass::compact;
    heights.expandLeading = heights.showsExpandButton ? 0 : -ComposerScreenLayout::sideColumnWidth;
    if (!isSimpleUIStyle) {
        heights.timelineHeight = common::Constants::timelineThumbnailHeight;
    } else {
        heights.timelineHeight = vertical == SizeClass::compact ? common::Constants::timelineCompactHeight
                                                                : common::Constants::timelineExpandedHeight;
    }
    return heights;
}

} // namespace composer_view
