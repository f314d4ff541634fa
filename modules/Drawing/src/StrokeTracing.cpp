#include "Drawing/StrokeTracing.hpp"

#include <Graphics/PathOperations.hpp>
#include <Graphics/ZQGraphicsBezier3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace drawing {

namespace {

constexpr double smallestErrorLevel = 0.25;
constexpr double smallestLoopArea = 0.1;
constexpr std::array<double, 7> smoothingKernel { 0.14, 0.14, 0.14, 0.16, 0.14, 0.14, 0.14 };

struct Pixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct BoundaryEntry {
    int x = 0;
    int y = 0;
    bool isInt = false;
};

class Mask {
public:
    Mask(std::span<std::uint8_t> bytes, int width, int height)
        : bytes_(bytes)
        , width_(width)
        , height_(height)
    {
    }

    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    bool isPainted(const Pixel& pixel) const { return bytes_[index(pixel.x, pixel.y)] != 0; }

    // The tracer looks one pixel around every painted one without bounds checks: the edge must stay clear.
    bool hasClearEdge() const
    {
        for (int x = 0; x < width_; ++x) {
            if (bytes_[index(x, 0)] != 0 || bytes_[index(x, height_ - 1)] != 0) {
                return false;
            }
        }
        for (int y = 0; y < height_; ++y) {
            if (bytes_[index(0, y)] != 0 || bytes_[index(width_ - 1, y)] != 0) {
                return false;
            }
        }
        return true;
    }

    std::optional<Pixel> firstPainted() const
    {
        const auto size = index(0, height_);
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes_[i] != 0) {
                return Pixel { static_cast<int>(i % static_cast<std::size_t>(width_)),
                    static_cast<int>(i / static_cast<std::size_t>(width_)) };
            }
        }
        return std::nullopt;
    }

    void invertRow(int y, int fromX, int toX)
    {
        for (int x = fromX; x < toX; ++x) {
            bytes_[index(x, y)] = static_cast<std::uint8_t>(255 - bytes_[index(x, y)]);
        }
    }

    std::size_t pixelCount() const { return index(0, height_); }

private:
    std::span<std::uint8_t> bytes_;
    int width_;
    int height_;
};

// Walks round the region that holds `start` (its first painted pixel in memory order), keeping a painted pixel
// on one side and an empty one on the other; the points are the midpoints of the edges between them.
std::vector<QPointF> followBoundary(const Mask& mask, const Pixel& start, std::vector<BoundaryEntry>& entries)
{
    const Pixel startOutside { start.x - 1, start.y };
    Pixel inside = start;
    Pixel outside = startOutside;
    entries = { { outside.x, outside.y, false }, { inside.x, inside.y, true } };
    std::vector<QPointF> points;
    // Each edge of each pixel is met at most once per side in a loop.
    const std::size_t maximumSteps = 8 * mask.pixelCount() + 8;
    for (std::size_t step = 0; step < maximumSteps; ++step) {
        Pixel candidate;
        if (inside.x == outside.x || inside.y == outside.y) {
            points.emplace_back((inside.x + outside.x) / 2.0, (inside.y + outside.y) / 2.0);
            candidate = { outside.x + inside.y - outside.y, outside.y + outside.x - inside.x };
        } else {
            candidate = { (inside.x + outside.x + inside.y - outside.y) / 2,
                (inside.y + outside.y - inside.x + outside.x) / 2 };
        }
        const bool painted = mask.isPainted(candidate);
        entries.push_back({ candidate.x, candidate.y, painted });
        (painted ? inside : outside) = candidate;
        if (inside == start && outside == startOutside) {
            return points;
        }
    }
    return {};
}

// Clears the region just followed and fills the empty regions it encloses, row by row between its boundary
// entries, so that the next scan finds the holes.
void invertRegion(Mask& mask, std::vector<BoundaryEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const BoundaryEntry& a, const BoundaryEntry& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::size_t i = 0;
    while (i < entries.size()) {
        if (!entries[i].isInt) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < entries.size() && entries[j].y == entries[i].y && entries[j].isInt) {
            ++j;
        }
        if (j >= entries.size()) {
            return;
        }
        if (entries[j].y == entries[i].y) {
            mask.invertRow(entries[i].y, entries[i].x, entries[j].x);
        }
        i = j + 1;
    }
}

// A 7-point circular average over the distinct points; the closing copy of the start point stays as it is.
std::vector<QPointF> smoothed(const std::vector<QPointF>& points)
{
    const auto distinct = static_cast<std::ptrdiff_t>(points.size()) - 1;
    std::vector<QPointF> result = points;
    for (std::ptrdiff_t k = 0; k < distinct; ++k) {
        QPointF sum;
        for (std::ptrdiff_t offset = -3; offset <= 3; ++offset) {
            const auto at = ((k + offset) % distinct + distinct) % distinct;
            sum += smoothingKernel[static_cast<std::size_t>(offset + 3)] * points[static_cast<std::size_t>(at)];
        }
        result[static_cast<std::size_t>(k)] = sum;
    }
    return result;
}

bool crossesItself(const model::Path& path)
{
    try {
        return graphics::isSelfIntersecting(path);
    } catch (const std::exception&) {
        return true;
    }
}

bool cross(const LoopInfo& a, const LoopInfo& b)
{
    if (!a.path || !b.path) {
        return false;
    }
    try {
        return graphics::intersects(*b.path, *a.path);
    } catch (const std::exception&) {
        return true;
    }
}

// Tightens the loop's fit while it crosses the other one; whether any refit changed a path.
bool tightening(LoopInfo& loop, const LoopInfo& other)
{
    bool changed = false;
    while (cross(loop, other) && loop.errorLevel * 0.5 >= smallestErrorLevel) {
        loop.errorLevel *= 0.5;
        changed = loop.fitPath() || changed;
    }
    return changed;
}

void resolveCrossings(std::vector<LoopInfo>& loops)
{
    bool startOver = true;
    while (startOver) {
        startOver = false;
        for (std::size_t i = 0; i < loops.size() && !startOver; ++i) {
            for (std::size_t j = i + 1; j < loops.size() && !startOver; ++j) {
                auto& a = loops[i];
                auto& b = loops[j];
                if (!a.path || !b.path) {
                    continue;
                }
                bool changed = tightening(a, b);
                changed = tightening(b, a) || changed;
                if (cross(a, b)) {
                    loopToDrop(a, b).path = std::nullopt;
                }
                startOver = changed;
            }
        }
    }
}

} // namespace

LoopInfo& loopToDrop(LoopInfo& a, LoopInfo& b)
{
    const double areaA = graphics::signedArea(*a.path);
    const double areaB = graphics::signedArea(*b.path);
    if (a.path->isClosed && areaA > 0) {
        return b;
    }
    if (b.path->isClosed && areaB > 0) {
        return a;
    }
    return areaA < areaB ? a : b;
}

LoopInfo::LoopInfo(std::vector<QPointF> vectors, bool isOuter)
    : vectors(std::move(vectors))
    , isOuter(isOuter)
{
}

bool LoopInfo::fitPath()
{
    auto old = std::move(path);
    path = std::nullopt;
    while (errorLevel >= smallestErrorLevel) {
        const graphics::ZQGraphicsBezier3 fit(vectors, errorLevel);
        auto fitted = graphics::pathFromBezierPoints(fit.points(), isOuter);
        if (!fitted) {
            errorLevel *= 0.5;
            continue;
        }
        if (std::abs(graphics::signedArea(*fitted)) <= smallestLoopArea) {
            break;
        }
        if (crossesItself(*fitted)) {
            errorLevel *= 0.5;
            continue;
        }
        const bool changed = !old || *fitted != *old;
        path = std::move(fitted);
        return changed;
    }
    path = std::move(old);
    return path.has_value();
}

std::vector<model::Path> traceStrokeBitmap(
    std::span<std::uint8_t> bitmap, int width, int height, const QTransform& transform)
{
    if (width < 1 || height < 1 || bitmap.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    Mask mask(bitmap, width, height);
    if (!mask.hasClearEdge()) {
        return {};
    }
    std::vector<LoopInfo> loops;
    std::vector<BoundaryEntry> entries;
    while (const auto start = mask.firstPainted()) {
        auto points = followBoundary(mask, *start, entries);
        if (points.empty() || loops.size() > mask.pixelCount()) {
            return {};
        }
        invertRegion(mask, entries);
        points.emplace_back((2 * start->x - 1) / 2.0, start->y);
        loops.emplace_back(smoothed(points), loops.empty());
        loops.back().fitPath();
    }
    resolveCrossings(loops);

    std::vector<model::Path> result;
    for (const auto& loop : loops) {
        if (loop.path) {
            result.push_back(graphics::reversed(graphics::applying(*loop.path, transform)));
        }
    }
    if (result.empty() || !result.front().isClosed || graphics::signedArea(result.front()) <= 0) {
        return {};
    }
    return result;
}

} // namespace drawing
