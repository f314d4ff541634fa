#pragma once

// The backdrop the project journey picks from its files, written on the spot.
#include <QColor>
#include <QSize>
#include <QString>

namespace journeys {

// A yellow picture of the canvas's shape with a band of every hue across its middle, where the text stands: a GIF's
// palette must hold the band's many colours and still the text's own. Its yellow, where the other checks look, is far
// from the red subject, the text and the blue stroke; the band keeps clear of the stroke above it and of the row
// below it where the subject's width is measured.
struct BandedBackdropPicture {
    static constexpr QSize size { 160, 90 };
    static inline const QColor color { 240, 200, 40 };
    // The band's top and bottom, as fractions of the height.
    static constexpr double bandTop = 0.36;
    static constexpr double bandBottom = 0.58;

    static QString write(const QString& folder);
};

} // namespace journeys
