#pragma once

#include <QFont>
#include <QString>

namespace platform::ui {

// The application's standard font at a size given in device-independent pixels, so that a size means the
// same on every screen whatever its dots per inch.
QFont systemFont(qreal pixelSize);

// How wide `text` is on one line in `font`; rich text (Qt::mightBeRichText) is measured as laid out, markup apart.
int textWidth(const QFont& font, const QString& text);

// `font` at `pixelSize`, or smaller a pixel at a time down to `smallestPixelSize`, the largest at which `text` fits
// `width` on one line. Platform fonts run wider than the sizes were chosen for; a smaller size beats a cut word.
QFont fittingFont(QFont font, const QString& text, int width, int pixelSize, int smallestPixelSize);

} // namespace platform::ui
