#pragma once

#include <QSize>

#include <cstdint>

namespace persistent_store {

// The most pixels a PDF page is drawn with: 64 MB at 4 bytes a pixel. A page of a poster's size at the screen's
// scale would otherwise take gigabytes while it is drawn.
inline constexpr std::int64_t largestPdfPagePixels = std::int64_t { 4096 } * 4096;

// The size a page is drawn at and its pixels per point.
struct PdfPageRendering {
    QSize pixels;
    double scale = 1;
};

// A page of `points` at `scale` pixels per point, drawn smaller, its aspect kept, when it would have more than
// largestPdfPagePixels or a side longer than `largestTextureSide` (zero or less: no bound on the side).
[[nodiscard]] PdfPageRendering pdfPageRendering(const QSize& points, double scale, int largestTextureSide);

} // namespace persistent_store
