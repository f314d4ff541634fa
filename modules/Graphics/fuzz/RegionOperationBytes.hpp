#pragma once

// The byte form of a region operation's input that the fuzz target reads and its seed writer writes: the kind, the
// two shapes and the fill point. Coordinates take two bytes each, in steps of about 1/546 over -10...110, so that
// outlines can reach past the edges of the usual drawing and points can coincide.
#include "RegionOperationRuns.hpp"

#include <Graphics/NodeOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace graphics::fuzzing {

inline constexpr double lowestCoordinate = -10.0;
inline constexpr double coordinateRange = 120.0;
inline constexpr int maximumNodes = 16;
inline constexpr int maximumPaths = 2;

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }

    // Zero once the bytes run out.
    std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }

    double coordinate()
    {
        const int high = byte();
        const int low = byte();
        return lowestCoordinate + coordinateRange * ((high << 8) | low) / 65535.0;
    }

    Point point() { return { coordinate(), coordinate() }; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

inline model::Path readPath(ByteReader& reader)
{
    model::Path path;
    path.isClosed = reader.byte() % 8 != 0;
    const int nodes = 1 + reader.byte() % maximumNodes;
    for (int i = 0; i < nodes; ++i) {
        const Point at = reader.point();
        const bool curved = reader.byte() % 2 == 1;
        std::optional<Point> in;
        std::optional<Point> out;
        if (curved) {
            in = reader.point();
            out = reader.point();
        }
        path.nodes.push_back(makeNode(at, in, out));
    }
    return path;
}

inline model::Shape readShape(ByteReader& reader)
{
    std::vector<model::Path> paths;
    const int count = 1 + reader.byte() % maximumPaths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(readPath(reader));
    }
    return makeShape(std::move(paths), testing::red(), model::ShapeType::unknown);
}

inline testing::RegionOperationInput readInput(ByteReader& reader)
{
    const auto kind = static_cast<testing::RegionOperationKind>(reader.byte() % 3);
    model::Shape shape = readShape(reader);
    model::Shape other = readShape(reader);
    const Point point = reader.point();
    return { kind, std::move(shape), std::move(other), point };
}

// The bytes readInput reads back as `input`, its coordinates rounded to the byte form's steps. Paths past
// maximumPaths and nodes past maximumNodes are left out.
class ByteWriter {
public:
    QByteArray input(const testing::RegionOperationInput& value)
    {
        bytes_.append(static_cast<char>(value.kind));
        shape(value.shape);
        shape(value.other);
        point(value.point);
        return bytes_;
    }

private:
    void byte(int value) { bytes_.append(static_cast<char>(value)); }

    void coordinate(double value)
    {
        const double step = std::clamp((value - lowestCoordinate) / coordinateRange, 0.0, 1.0);
        const auto code = static_cast<int>(std::lround(step * 65535.0));
        byte(code >> 8);
        byte(code & 0xff);
    }

    void point(const Point& value)
    {
        coordinate(value.x);
        coordinate(value.y);
    }

    void shape(const model::Shape& value)
    {
        const auto count = std::min<std::size_t>(value.paths.size(), maximumPaths);
        byte(static_cast<int>(count) - 1);
        for (std::size_t index = 0; index < count; ++index) {
            const model::Path& path = value.paths[index];
            byte(path.isClosed ? 1 : 0);
            const auto nodes = std::min<std::size_t>(path.nodes.size(), maximumNodes);
            byte(static_cast<int>(nodes) - 1);
            for (std::size_t n = 0; n < nodes; ++n) {
                const model::Node& node = path.nodes[n];
                point(Point { node.point.x, node.point.y });
                const bool curved = node.inHandle.has_value() && node.outHandle.has_value();
                byte(curved ? 1 : 0);
                if (curved) {
                    point(Point { node.inHandle->x, node.inHandle->y });
                    point(Point { node.outHandle->x, node.outHandle->y });
                }
            }
        }
    }

    QByteArray bytes_;
};

} // namespace graphics::fuzzing
