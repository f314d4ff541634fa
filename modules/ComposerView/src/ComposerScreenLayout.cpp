#include <ComposerView/ComposerScreenLayout.hpp>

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

} // namespace composer_view
