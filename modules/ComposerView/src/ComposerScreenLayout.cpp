#include <ComposerView/ComposerScreenLayout.hpp>

#include <Common/Constants.hpp>

namespace composer_view {

ComposerScreenLayout composerScreenLayout(const ComposerScreenMetrics& metrics)
{
    ComposerScreenLayout layout;
    const QRectF root(QPointF(0, 0), metrics.rootSize);
    const QRectF safe = root.marginsRemoved(metrics.safeInsets);
    layout.canvasContainerView = safe;
    // The bars and the timeline end where the embedded panel begins; the canvas runs under it.
    const double panel = metrics.hasEmbeddedChooser ? metrics.chooserWidth - metrics.chooserOffset : 0;
    if (metrics.hasEmbeddedChooser) {
        layout.chooserView = QRectF(safe.right() - panel, safe.top(), metrics.chooserWidth, safe.height());
    }
    const QRectF bars = safe.adjusted(0, 0, -panel, 0);
    layout.upperToolContainerView = QRectF(
        bars.left(), bars.top() + metrics.upperToolViewTop, bars.width(), metrics.upperToolViewHeight);
    const double timelineBottom = bars.bottom() + metrics.timelineBottom;
    layout.timelineContainerView
        = QRectF(bars.left(), timelineBottom - metrics.timelineHeight, bars.width(), metrics.timelineHeight);
    layout.lowerToolContainerView = QRectF(bars.left(), layout.timelineContainerView.top()
            - metrics.lowerToolViewHeight, bars.width(), metrics.lowerToolViewHeight);
    layout.sizingView = QRectF(bars.left(), layout.upperToolContainerView.bottom(), bars.width(),
        layout.lowerToolContainerView.top() - layout.upperToolContainerView.bottom());
    if (metrics.hasComposedElementTools) {
        layout.composedElementToolsContainerView = QRectF(
            bars.left(), layout.timelineContainerView.bottom(), bars.width(), metrics.composedElementToolsHeight);
    }
    const QRectF& timeline = layout.timelineContainerView;
    layout.expandButtonView = QRectF(bars.left() + metrics.expandLeading, timeline.top(),
        ComposerScreenLayout::sideColumnWidth, timeline.height());
    layout.simpleAddButtonsView = QRectF(bars.right() - ComposerScreenLayout::sideColumnWidth, timeline.top(),
        ComposerScreenLayout::sideColumnWidth, timeline.height());
    layout.tutorialHelpButtonTopCenter = QPointF(
        root.center().x(), layout.upperToolContainerView.bottom() + ComposerScreenLayout::tutorialButtonGap);
    layout.leftMaskView = QRectF(0, 0, safe.left(), root.height());
    layout.rightMaskView = QRectF(safe.right(), 0, root.right() - safe.right(), root.height());
    layout.topMaskView = QRectF(safe.left(), 0, safe.width(), safe.top());
    layout.bottomMaskView = QRectF(safe.left(), safe.bottom(), safe.width(), root.bottom() - safe.bottom());
    return layout;
}

double embeddedChooserWidth(double viewWidth)
{
    return viewWidth <= 1024 ? 278 : 370;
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
