#pragma once

#include <ComposerTools/CropModel.hpp>

#include <QRect>
#include <QSizeF>
#include <QTransform>

class QPainter;

namespace composer_tools {

// The crop's rectangle in the view, its edges rounded to whole points; the whole picture without a crop.
QRect cropFrameRect(const std::optional<CropInsets>& insets, const QTransform& viewToUntransformedImage);

// Shades the view outside the frame by half, strokes the frame in yellow and marks its corners.
void drawCropFrame(QPainter& painter, const QSizeF& viewSize, const QRect& frame);

} // namespace composer_tools
