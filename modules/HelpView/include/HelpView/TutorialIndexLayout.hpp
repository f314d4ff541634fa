#pragma once

namespace help_view {

// The tutorial grid's metrics for a content width: as many columns of at least 192 points as fit beside
// 128 points of margins (at least one), square pictures under a 32-point title, the leftover width shared
// by the gaps, and a 50-point offline banner above the cells when it shows.
struct TutorialIndexLayout {
    int columns = 1;
    double itemWidth = 0;
    double itemHeight = 0;
    double interItemSpacing = 0;
    double lineSpacing = 0;
    double insetTop = 0;
    double insetLeft = 0;
    double insetBottom = 0;
    double insetRight = 0;
    double headerHeight = 0;

    [[nodiscard]] static TutorialIndexLayout forWidth(double width, bool isHeaderVisible);

    // Where item `index` lies in the grid's content, below the banner.
    struct Frame {
        double x;
        double y;
        double width;
        double height;
    };
    [[nodiscard]] Frame itemFrame(int index) const;
    [[nodiscard]] double contentHeight(int itemCount) const;
};

} // namespace help_view
