#include "Drawing/AntialiasedSegments.hpp"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <cmath>
#include <cstdint>

namespace drawing {

namespace {

// x · a / 255 for the four channels of a premultiplied pixel at once, rounded.
std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// The colour at each coverage 0…255, and what each leaves of the pixel under it.
struct Source {
    std::array<std::uint32_t, 256> pixels {};
    std::array<std::uint32_t, 256> kept {};

    explicit Source(const QColor& color)
    {
        const QRgb premultiplied = qPremultiply(color.rgba());
        for (std::uint32_t coverage = 0; coverage < 256; ++coverage) {
            pixels[coverage] = byteMul(premultiplied, coverage);
            kept[coverage] = 255 - qAlpha(pixels[coverage]);
        }
    }

    // Source over destination.
    [[nodiscard]] QRgb over(QRgb destination, std::uint32_t coverage) const
    {
        return pixels[coverage] + byteMul(destination, kept[coverage]);
    }
};

// The pixels a segment is blended onto: an image's rows, of which only those inside the clip rectangle change.
struct Target {
    uchar* bits;
    qsizetype bytesPerLine;
    QRect clip;
};

// Fixed point with 16 fractional bits for the walk along a row.
std::int32_t fixed(double value)
{
    return static_cast<std::int32_t>(value * 65536.0 + 0.5);
}

// The pixel centres inside a slab |(p − middle)·axis| < reach: on each row an x interval that moves by `slope`
// from row to row, or, for a slab parallel to the rows, every column of the rows it holds.
struct Slab {
    bool limitsColumns = false;
    double slope = 0;
    double halfWidth = 0;
    double firstRow = -1e9;
    double lastRow = 1e9;

    Slab(const QPointF& middle, double axisX, double axisY, double reach)
    {
        if (std::abs(axisX) > 1e-9) {
            limitsColumns = true;
            slope = -axisY / axisX;
            halfWidth = reach / std::abs(axisX);
        } else {
            // |(y − middle.y) · axisY| < reach, axisY being ±1 here.
            firstRow = middle.y() - reach;
            lastRow = middle.y() + reach;
        }
    }
};

// The part of the segment inside the area, or nothing (Liang–Barsky): a segment far longer than the picture
// walks only the pixels it can reach.
std::optional<QLineF> clipped(const QLineF& segment, const QRectF& area)
{
    double from = 0;
    double to = 1;
    const double d[2] = { segment.dx(), segment.dy() };
    const double start[2] = { segment.x1(), segment.y1() };
    const double low[2] = { area.left(), area.top() };
    const double high[2] = { area.right(), area.bottom() };
    for (int axis = 0; axis < 2; ++axis) {
        for (const auto& [p, q] : { std::pair { -d[axis], start[axis] - low[axis] },
                 std::pair { d[axis], high[axis] - start[axis] } }) {
            if (p == 0) {
                if (q < 0) {
                    return std::nullopt;
                }
                continue;
            }
            const double t = q / p;
            if (p < 0) {
                from = std::max(from, t);
            } else {
                to = std::min(to, t);
            }
        }
    }
    if (!(from <= to)) {
        return std::nullopt;
    }
    return QLineF(segment.pointAt(from), segment.pointAt(to));
}

// Four pixels of a row at once: the coverage is worked out side by side, the blending pixel by pixel.
constexpr int laneCount = 4;
using Lanes = std::int32_t __attribute__((vector_size(16)));
using FloatLanes = float __attribute__((vector_size(16)));
constexpr Lanes laneOffsets { 0, 1, 2, 3 };

// How far the centres may lie from the middle, along and across, and the most each edge pair may cover, in fixed
// point.
struct Reach {
    std::int32_t along;
    std::int32_t across;
    std::int32_t fullAlong;
    std::int32_t fullAcross;
};

// max(v, 0) and min(v, limit) lane by lane, with shifts rather than comparisons every compiler vectorises alike.
Lanes atLeastZero(Lanes v)
{
    return v & ~(v >> 31);
}
Lanes atMost(Lanes v, std::int32_t limit)
{
    return limit - atLeastZero(limit - v);
}
Lanes magnitude(Lanes v)
{
    const Lanes sign = v >> 31;
    return (v ^ sign) - sign;
}

// Coverage 0…255 of the pixels whose centres lie `along` and `across` from the middle.
Lanes coverages(Lanes along, Lanes across, const Reach& reach)
{
    const Lanes coverAlong = atMost(atLeastZero(reach.along - magnitude(along)), reach.fullAlong);
    const Lanes coverAcross = atMost(atLeastZero(reach.across - magnitude(across)), reach.fullAcross);
    // Multiplied as floats, which every vector unit multiplies in one step (1.0 × 1.0 is 2³²).
    const FloatLanes product = __builtin_convertvector(coverAlong, FloatLanes)
        * __builtin_convertvector(coverAcross, FloatLanes) * static_cast<float>(255.0 / 4294967296.0);
    return __builtin_convertvector(product + 0.5F, Lanes);
}

void strokeSegment(const Target& target, const QLineF& whole, const Source& source, double width)
{
    // Cut a pen's width and then some outside the clip, where the cap added at a cut end cannot show.
    const double margin = width + 2;
    const auto segment
        = clipped(whole, QRectF(target.clip).adjusted(-margin, -margin, margin, margin));
    if (!segment) {
        return;
    }
    // Not QLineF::length: its guard against overflow costs more than the rest of a short segment's setup.
    const double length = std::sqrt(segment->dx() * segment->dx() + segment->dy() * segment->dy());
    // No length, or not a number; and what the fixed-point walk below could not hold.
    if (!(length > 0) || !(length < 20000) || !(width < 1000)) {
        return;
    }
    const double dx = segment->dx() / length;
    const double dy = segment->dy() / length;
    const QPointF middle = segment->center();
    // Square caps: half the width past each end. A pixel is covered by the product of how far its centre lies
    // inside each pair of edges, each ramping over one pixel: the area it shares with the rectangle when that
    // is upright, and close to it when turned.
    const double halfLength = length / 2 + width / 2;
    const double reachAlong = halfLength + 0.5;
    const double reachAcross = width / 2 + 0.5;
    const Slab alongSlab(middle, dx, dy, reachAlong);
    const Slab acrossSlab(middle, -dy, dx, reachAcross);
    const Reach reach { fixed(reachAlong), fixed(reachAcross), fixed(std::min(1.0, 2 * halfLength)),
        fixed(std::min(1.0, width)) };
    const std::int32_t stepAlong = fixed(dx);
    const std::int32_t stepAcross = fixed(-dy);
    const double extentY = std::abs(dy) * reachAlong + std::abs(dx) * reachAcross;
    const double top = std::max({ middle.y() - extentY, alongSlab.firstRow, acrossSlab.firstRow });
    const double bottom = std::min({ middle.y() + extentY, alongSlab.lastRow, acrossSlab.lastRow });
    // Rows whose centre lies strictly between top and bottom.
    const int firstRow = std::max(target.clip.top(), static_cast<int>(std::floor(top + 0.5)));
    const int lastRow = std::min(target.clip.bottom(), static_cast<int>(std::ceil(bottom - 0.5)) - 1);
    if (firstRow > lastRow) {
        return;
    }
    // Everything at the first row, then a step per row: the slabs' centres, and where the centre of column 0 lies
    // along and across the segment.
    const double firstY = firstRow + 0.5 - middle.y();
    double alongCentre = middle.x() + alongSlab.slope * firstY;
    double acrossCentre = middle.x() + acrossSlab.slope * firstY;
    const double firstX = 0.5 - middle.x();
    std::int32_t alongRow = fixed(firstX * dx + firstY * dy);
    std::int32_t acrossRow = fixed(firstY * dx - firstX * dy);
    const std::int32_t rowStepAlong = fixed(dy);
    const std::int32_t rowStepAcross = fixed(dx);
    // The clip's columns are those whose centres lie strictly inside its edges.
    const double clipLeft = target.clip.left();
    const double clipRight = target.clip.right() + 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        double low = clipLeft;
        double high = clipRight;
        if (alongSlab.limitsColumns) {
            low = std::max(low, alongCentre - alongSlab.halfWidth);
            high = std::min(high, alongCentre + alongSlab.halfWidth);
        }
        if (acrossSlab.limitsColumns) {
            low = std::max(low, acrossCentre - acrossSlab.halfWidth);
            high = std::min(high, acrossCentre + acrossSlab.halfWidth);
        }
        alongCentre += alongSlab.slope;
        acrossCentre += acrossSlab.slope;
        // Centres strictly inside: from the first column whose centre passes `low` to the last before `high`.
        const int firstColumn = static_cast<int>(low + 0.5);
        int lastColumn = static_cast<int>(high - 0.5);
        if (lastColumn + 0.5 >= high) {
            --lastColumn;
        }
        std::int32_t along = alongRow + firstColumn * stepAlong;
        std::int32_t across = acrossRow + firstColumn * stepAcross;
        alongRow += rowStepAlong;
        acrossRow += rowStepAcross;
        auto* pixels = reinterpret_cast<QRgb*>(target.bits + row * target.bytesPerLine);
        for (int column = firstColumn; column <= lastColumn; column += laneCount) {
            const Lanes coverage = coverages(along + laneOffsets * stepAlong, across + laneOffsets * stepAcross, reach);
            const int count = std::min(laneCount, lastColumn - column + 1);
            for (int lane = 0; lane < count; ++lane) {
                const auto covered = static_cast<std::uint32_t>(coverage[lane]);
                if (covered > 0) {
                    QRgb& pixel = pixels[column + lane];
                    pixel = pixel == 0 ? source.pixels[covered] : source.over(pixel, covered);
                }
            }
            along += laneCount * stepAlong;
            across += laneCount * stepAcross;
        }
    }
}

// The image the painter's raster engine writes to, when blending the segments straight onto it is all that
// drawing them takes: source over, fully opaque, no clip of the painter's own, a premultiplied or opaque format.
// A widget's painter paints on its window's image this way.
QImage* paintedImage(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping() || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return nullptr;
    }
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const bool blendable
        = image->format() == QImage::Format_ARGB32_Premultiplied || image->format() == QImage::Format_RGB32;
    // A shared image would be copied by the first write, away from the engine.
    return blendable && image->isDetached() ? image : nullptr;
}

} // namespace

void strokeSegments(
    QImage& image, std::span<const QLineF> segments, const QColor& color, double width, const QRect& clip)
{
    const bool blendable
        = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QRect area = clip & image.rect();
    if (!blendable || !(width > 0) || color.alpha() == 0 || area.isEmpty()) {
        return;
    }
    const Source source(color);
    const Target target { image.bits(), image.bytesPerLine(), area };
    for (const QLineF& segment : segments) {
        strokeSegment(target, segment, source, width);
    }
}

void drawSegments(QPainter& painter, std::span<const QLineF> segments, const QColor& color, double width)
{
    if (segments.empty() || !painter.isActive()) {
        return;
    }
    // Into device pixels, where the picture is written one to one.
    const QTransform toDevice = painter.deviceTransform();
    const double deviceWidth = width * std::sqrt(std::abs(toDevice.determinant()));
    std::vector<QLineF> mapped;
    mapped.reserve(segments.size());
    QRectF bounds;
    for (const QLineF& segment : segments) {
        mapped.push_back(toDevice.map(segment));
        bounds |= QRectF(mapped.back().p1(), mapped.back().p2()).normalized();
    }
    if (QImage* image = paintedImage(painter)) {
        // The engine's own clip: the part of the window the widget may paint.
        const QRegion systemClip = painter.paintEngine()->systemClip();
        for (const QRect& rect : systemClip.isEmpty() ? QRegion(image->rect()) : systemClip) {
            strokeSegments(*image, mapped, color, deviceWidth, rect);
        }
        return;
    }
    // Anything else through a layer just large enough, drawn by the painter.
    const QPaintDevice* device = painter.device();
    const double ratio = device->devicePixelRatio();
    const QRect deviceRect(QPoint(), QSize(device->width(), device->height()) * ratio);
    const double margin = deviceWidth + 2;
    const QRect area = bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect() & deviceRect;
    if (area.isEmpty()) {
        return;
    }
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    for (QLineF& segment : mapped) {
        segment.translate(-area.topLeft());
    }
    strokeSegments(layer, mapped, color, deviceWidth, layer.rect());
    layer.setDevicePixelRatio(ratio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(area.topLeft()) / ratio, layer);
    painter.restore();
}

} // namespace drawing
