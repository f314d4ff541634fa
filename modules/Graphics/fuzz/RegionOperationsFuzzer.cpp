// Feeds shapes made from arbitrary bytes to the eraser and to both fill operations. Refusals with the kernel's
// own errors are expected; crashes, hangs, leaks, other exceptions and results that are not closed outlines of
// finite points are not.
#include "RegionOperationRuns.hpp"
#include "ShapeFixtures.hpp"

#include <Graphics/NodeOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using graphics::Point;

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }

    // Zero once the bytes run out.
    std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }

    // A position from two bytes, in steps of about 1/600 over -10...110, so that outlines can reach past the
    // edges of the usual drawing and points can coincide.
    double coordinate()
    {
        const int high = byte();
        const int low = byte();
        return -10.0 + 120.0 * ((high << 8) | low) / 65535.0;
    }

    Point point() { return { coordinate(), coordinate() }; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

model::Path readPath(ByteReader& reader)
{
    model::Path path;
    path.isClosed = reader.byte() % 8 != 0;
    const int nodes = 1 + reader.byte() % 8;
    for (int i = 0; i < nodes; ++i) {
        const Point at = reader.point();
        const bool curved = reader.byte() % 2 == 1;
        std::optional<Point> in;
        std::optional<Point> out;
        if (curved) {
            in = reader.point();
            out = reader.point();
        }
        path.nodes.push_back(graphics::makeNode(at, in, out));
    }
    return path;
}

model::Shape readShape(ByteReader& reader)
{
    std::vector<model::Path> paths;
    const int count = 1 + reader.byte() % 2;
    for (int i = 0; i < count; ++i) {
        paths.push_back(readPath(reader));
    }
    return graphics::makeShape(std::move(paths), graphics::testing::red(), model::ShapeType::unknown);
}

bool isFinite(const model::FloatPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isWellFormed(const model::Shape& piece)
{
    for (const auto& path : piece.paths) {
        if (!path.isClosed || path.nodes.empty()) {
            return false;
        }
        for (const auto& node : path.nodes) {
            if (!isFinite(node.point) || (node.inHandle && !isFinite(*node.inHandle))
                || (node.outHandle && !isFinite(*node.outHandle))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader reader(data, size);
    const auto kind = static_cast<graphics::testing::RegionOperationKind>(reader.byte() % 3);
    model::Shape shape = readShape(reader);
    model::Shape other = readShape(reader);
    const Point point = reader.point();
    const graphics::testing::RegionOperationInput input { kind, std::move(shape), std::move(other), point };
    const auto outcome = graphics::testing::run(input);
    for (const auto& piece : outcome.pieces) {
        // The eraser hands back a shape it misses as it was, open outlines and all.
        if (!(piece == input.shape) && !isWellFormed(piece)) {
            std::abort();
        }
    }
    return 0;
}
