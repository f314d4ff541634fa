#pragma once

#include <QColor>

namespace platform::archive {

// A colour as archives hold it: red, green, blue and opacity as doubles in the device RGB space, so that
// reading and writing again keeps every component exactly (wide-gamut colours carry components outside 0 to 1).
// Convert to QColor only to draw.
struct ArchivedColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // An invalid QColor gives non-finite components, which the writer refuses.
    static ArchivedColor fromQColor(const QColor& color);

    // The colour to draw with. QColor keeps components within 0 to 1 at 16 bits and others as 16-bit floats,
    // as far as those reach; the form is chosen so that a colour read, written from its QColor and read again
    // gives the same QColor.
    [[nodiscard]] QColor toQColor() const;

    friend bool operator==(const ArchivedColor&, const ArchivedColor&) = default;
};

} // namespace platform::archive
