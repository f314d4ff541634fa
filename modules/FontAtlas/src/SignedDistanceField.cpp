#include "SignedDistanceField.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace font_atlas {

namespace {

constexpr float orthogonalCost = 1.0F;
constexpr float diagonalCost = 1.4142135F;

struct Neighbour {
    int dx;
    int dy;
    float cost;
};

constexpr Neighbour forwardNeighbours[] = {
    { -1, -1, diagonalCost }, { 0, -1, orthogonalCost }, { 1, -1, diagonalCost }, { -1, 0, orthogonalCost }
};
constexpr Neighbour backwardNeighbours[] = {
    { 1, 0, orthogonalCost }, { -1, 1, diagonalCost }, { 0, 1, orthogonalCost }, { 1, 1, diagonalCost }
};

bool isInside(std::uint8_t byte)
{
    return byte >= 128;
}

template <std::size_t N>
void relax(int x, int y, int width, const Neighbour (&neighbours)[N], std::span<float> distances,
    std::span<Int16Point> nearest)
{
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    float distance = distances[index];
    Int16Point point = nearest[index];
    for (const Neighbour& neighbour : neighbours) {
        const std::size_t other = static_cast<std::size_t>(y + neighbour.dy) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(x + neighbour.dx);
        if (distance > distances[other] + neighbour.cost) {
            point = nearest[other];
            distance = std::hypot(static_cast<float>(x - point.x), static_cast<float>(y - point.y));
        }
    }
    distances[index] = distance;
    nearest[index] = point;
}

} // namespace

void computeSignedDistanceField(std::span<const std::uint8_t> bitmap, int width, int height,
    std::span<float> distances, std::span<Int16Point> nearest)
{
    const auto at = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    const float initial = std::hypot(static_cast<float>(width), static_cast<float>(height));
    std::fill(distances.begin(), distances.end(), initial);
    std::fill(nearest.begin(), nearest.end(), Int16Point {});

    for (int y = 1; y <= height - 2; ++y) {
        for (int x = 1; x <= width - 2; ++x) {
            const bool inside = isInside(bitmap[at(x, y)]);
            if (inside != isInside(bitmap[at(x - 1, y)]) || inside != isInside(bitmap[at(x + 1, y)])
                || inside != isInside(bitmap[at(x, y - 1)]) || inside != isInside(bitmap[at(x, y + 1)])) {
                distances[at(x, y)] = 0;
                nearest[at(x, y)] = Int16Point { static_cast<std::int16_t>(x), static_cast<std::int16_t>(y) };
            }
        }
    }
    for (int y = 1; y <= height - 3; ++y) {
        for (int x = 1; x <= width - 3; ++x) {
            relax(x, y, width, forwardNeighbours, distances, nearest);
        }
    }
    for (int y = height - 3; y >= 1; --y) {
        for (int x = width - 3; x >= 1; --x) {
            relax(x, y, width, backwardNeighbours, distances, nearest);
        }
    }
    for (std::size_t i = 0; i < distances.size(); ++i) {
        if (!isInside(bitmap[i])) {
            distances[i] = -distances[i];
        }
    }
}

void halveField(std::span<const float> field, int width, int height, std::span<float> half)
{
    const int halfWidth = width / 2;
    for (int y = 0; y < height / 2; ++y) {
        const float* top = field.data() + static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(width);
        const float* bottom = top + width;
        float* out = half.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(halfWidth);
        for (int x = 0; x < halfWidth; ++x) {
            out[x] = (top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) / 4.0F;
        }
    }
}

std::uint8_t distanceByte(float distance, float margin)
{
    if (!(margin > 0) || std::isnan(distance)) {
        // A damaged atlas without a margin: inside or outside only.
        return distance > 0 ? 255 : 0;
    }
    const float clamped = std::clamp(distance, -margin, margin);
    return static_cast<std::uint8_t>((clamped / margin + 1.0F) * 127.5F);
}

} // namespace font_atlas
