#pragma once

#include <platform/ui/Traits.hpp>

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace composer_view {

// The editor's geometry: the canvas container fills the safe area, the upper toolbar lies over its top edge and
// the timeline over its bottom edge with the lower toolbar directly above it; the sizing view spans the room
// between the two toolbars; the expand panel and the add buttons stand over the timeline's two ends; the masks
// paint what lies outside the safe area.
struct ComposerScreenMetrics {
    QSizeF rootSize;
    // The safe area's insets from the root view's edges.
    QMarginsF safeInsets;
    double upperToolViewTop = 0;
    double upperToolViewHeight = 88;
    double lowerToolViewHeight = 88;
    double timelineHeight = 67;
    double timelineBottom = 0;
    double expandLeading = 0;
    // Simple style: the layer tools panel's height under the timeline; none in the advanced style.
    double composedElementToolsHeight = 0;
    bool hasComposedElementTools = false;
    // The embedded add-asset panel at the trailing edge: its width and how far it is pushed out (its width when
    // hidden, 0 when shown); none when the editor has no embedded panel.
    bool hasEmbeddedChooser = false;
    double chooserWidth = 0;
    double chooserOffset = 0;
};

struct ComposerScreenLayout {
    static constexpr double sideColumnWidth = 60;
    static constexpr double tutorialButtonHeight = 32;
    static constexpr double tutorialButtonMinimumWidth = 80;
    static constexpr double tutorialButtonGap = 6;

    QRectF sizingView;
    QRectF canvasContainerView;
    QRectF upperToolContainerView;
    QRectF lowerToolContainerView;
    QRectF timelineContainerView;
    QRectF composedElementToolsContainerView;
    QRectF chooserView;
    QRectF expandButtonView;
    QRectF simpleAddButtonsView;
    // Its top edge and horizontal centre; the width is the button's own, at least the minimum.
    QPointF tutorialHelpButtonTopCenter;
    QRectF leftMaskView;
    QRectF rightMaskView;
    QRectF topMaskView;
    QRectF bottomMaskView;
};

[[nodiscard]] ComposerScreenLayout composerScreenLayout(const ComposerScreenMetrics& metrics);

// The embedded add-asset panel's width for the view's width.
[[nodiscard]] double embeddedChooserWidth(double viewWidth);

// The bars' heights and the expand button for the window's size classes.
struct ComposerBarHeights {
    double upperToolViewHeight = 0;
    double lowerToolViewHeight = 0;
    double composedElementToolsHeight = 0;
    double timelineHeight = 0;
    bool showsExpandButton = false;
    double expandLeading = 0;
    friend bool operator==(const ComposerBarHeights&, const ComposerBarHeights&) = default;
};

// `navigationBarHeight`: the bar of the navigation stack the editor is in (44 without one).
[[nodiscard]] ComposerBarHeights composerBarHeights(
    platform::ui::SizeClass horizontal, platform::ui::SizeClass vertical, double navigationBarHeight, bool isSimpleUIStyle);

} // namespace composer_view
