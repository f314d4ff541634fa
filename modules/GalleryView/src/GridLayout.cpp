#include <GalleryView/GridLayout.hpp>

#include <cmath>

namespace gallery_view {

GridLayout GridLayout::forWidth(double width)
{
    GridLayout layout;
    layout.columns = static_cast<int>(std::round((width + 8) / 320 - 0.25));
    const int n = layout.columns;
    const double itemWidth = n > 1 ? std::round((width - 8.0 * (n - 1)) / n) : width;
    layout.itemSize = QSize(static_cast<int>(itemWidth), static_cast<int>(std::round(itemWidth * 7 / 23) + 60));
    layout.interItemSpacing = n > 1 ? (width - n * itemWidth) / (n - 1) : 0;
    return layout;
}

} // namespace gallery_view
