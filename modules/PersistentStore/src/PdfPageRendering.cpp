#include <PersistentStore/PdfPageRendering.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace persistent_store {

PdfPageRendering pdfPageRendering(const QSize& points, double scale, int largestTextureSide)
{
    const double width = points.width() * scale;
    const double height = points.height() * scale;
    double factor = 1;
    const double area = width * height;
    if (area > static_cast<double>(largestPdfPagePixels)) {
        factor = std::sqrt(static_cast<double>(largestPdfPagePixels) / area);
    }
    const double longestSide = std::max(width, height) * factor;
    if (largestTextureSide > 0 && longestSide > largestTextureSide) {
        factor *= largestTextureSide / longestSide;
    }
    const double bound = largestTextureSide > 0 ? largestTextureSide : std::numeric_limits<int>::max();
    const auto side = [&](double length, bool down) {
        const double rounded = down ? std::floor(length * factor) : std::round(length * factor);
        return static_cast<int>(std::clamp(rounded, 1.0, bound));
    };
    QSize pixels(side(width, false), side(height, false));
    // Rounding both sides up can pass the budget by a row; rounding them down cannot.
    if (static_cast<std::int64_t>(pixels.width()) * pixels.height() > largestPdfPagePixels) {
        pixels = QSize(side(width, true), side(height, true));
    }
    return { pixels, scale * factor };
}

} // namespace persistent_store
