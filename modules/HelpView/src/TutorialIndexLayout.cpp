#include <HelpView/TutorialIndexLayout.hpp>

#include <algorithm>
#include <cmath>

namespace help_view {

TutorialIndexLayout TutorialIndexLayout::forWidth(double width, bool isHeaderVisible)
{
    TutorialIndexLayout layout;
    layout.columns = std::max(1, static_cast<int>(std::floor((width - 128) / 192)));
    const double n = layout.columns;
    layout.itemWidth = std::floor((width - (n + 1) * 32) / n);
    layout.itemHeight = layout.itemWidth + 32;
    const double spacing = (width - n * layout.itemWidth) / (n + 1);
    layout.interItemSpacing = spacing;
    layout.lineSpacing = std::max(spacing, 20.0);
    layout.insetTop = layout.lineSpacing / 2;
    layout.insetLeft = spacing;
    layout.insetBottom = layout.lineSpacing;
    layout.insetRight = spacing;
    layout.headerHeight = isHeaderVisible ? 50 : 0;
    return layout;
}

TutorialIndexLayout::Frame TutorialIndexLayout::itemFrame(int index) const
{
    const int row = index / columns;
    const int column = index % columns;
    return { insetLeft + column * (itemWidth + interItemSpacing),
        headerHeight + insetTop + row * (itemHeight + lineSpacing), itemWidth, itemHeight };
}

double TutorialIndexLayout::contentHeight(int itemCount) const
{
    const int rows = (itemCount + columns - 1) / columns;
    return headerHeight + insetTop + rows * itemHeight + std::max(0, rows - 1) * lineSpacing + insetBottom;
}

} // namespace help_view
