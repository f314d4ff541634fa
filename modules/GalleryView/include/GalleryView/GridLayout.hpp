#pragma once

#include <QSize>

namespace gallery_view {

// How the cards fill a width: as many columns as fit cards of about 320 points, cards as tall as their
// thumbnail band (7/23 of the width) plus the 60-point information band, the rest shared out between columns.
struct GridLayout {
    int columns = 0;
    QSize itemSize;
    double interItemSpacing = 0;

    static constexpr int lineSpacing = 8;
    static constexpr int sectionInset = 8;

    [[nodiscard]] static GridLayout forWidth(double width);
    bool operator==(const GridLayout&) const = default;
};

} // namespace gallery_view
