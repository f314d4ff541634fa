#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

namespace common {

// The thumbnail of a video: the frame covering the whole thumbnail, a dark band along the bottom with the
// video badge at its left and the duration at its right. `size` is in points; the image has size x screen
// scale pixels (scale 1 as an image).
[[nodiscard]] QImage makeVideoThumbnail(const QImage& frame, const QSizeF& size, double durationSeconds);
// The same at an explicit screen scale.
[[nodiscard]] QImage makeVideoThumbnail(
    const QImage& frame, const QSizeF& size, double durationSeconds, double screenScale);

// "m:ss" of the duration rounded to whole seconds, so 59.6 s reads "1:00"; negative, infinite or undefined
// durations read "0:00".
[[nodiscard]] QString videoDurationText(double durationSeconds);

// Texts of the states of the media layer's asset reader and writer (0 unknown, 1 reading or writing,
// 2 completed, 3 failed, 4 cancelled).
[[nodiscard]] QString assetReaderStatusText(int state);
[[nodiscard]] QString assetWriterStatusText(int state);

} // namespace common
