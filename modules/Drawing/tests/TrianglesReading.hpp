#pragma once

#include <CoreDataModel/DrawingData.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace drawing_test {

struct Vertex {
    float x = 0;
    float y = 0;
    std::array<std::uint8_t, 4> rgba {};
};

inline std::vector<Vertex> verticesOf(const core_data_model::DrawingRenderingData& data)
{
    std::vector<Vertex> vertices(static_cast<std::size_t>(data.vertexCount()));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const char* record = data.vertexData->constData() + i * 12;
        std::memcpy(&vertices[i].x, record, 4);
        std::memcpy(&vertices[i].y, record + 4, 4);
        std::memcpy(vertices[i].rgba.data(), record + 8, 4);
    }
    return vertices;
}

inline std::vector<std::uint32_t> indexesOf(const core_data_model::DrawingRenderingData& data)
{
    std::vector<std::uint32_t> indexes(static_cast<std::size_t>(data.indexCount()));
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (data.indexType == common::RenderingIndexType::uint32) {
            std::memcpy(&indexes[i], data.indexData->constData() + i * 4, 4);
        } else {
            std::uint16_t narrow = 0;
            std::memcpy(&narrow, data.indexData->constData() + i * 2, 2);
            indexes[i] = narrow;
        }
    }
    return indexes;
}

// How many triangles hold the point strictly inside.
inline int coverage(const core_data_model::DrawingRenderingData& data, double x, double y)
{
    const auto vertices = verticesOf(data);
    const auto indexes = indexesOf(data);
    int count = 0;
    for (std::size_t t = 0; t + 2 < indexes.size(); t += 3) {
        const Vertex& a = vertices[indexes[t]];
        const Vertex& b = vertices[indexes[t + 1]];
        const Vertex& c = vertices[indexes[t + 2]];
        const auto side = [x, y](const Vertex& p, const Vertex& q) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        const double d1 = side(a, b);
        const double d2 = side(b, c);
        const double d3 = side(c, a);
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) {
            ++count;
        }
    }
    return count;
}

} // namespace drawing_test
