#include "Drawing/RenderingData.hpp"

#include "Tessellator.hpp"

#include <Graphics/PathFlattening.hpp>

#include <Common/ColorConversions.hpp>

#include <cmath>
#include <cstring>

namespace drawing {

namespace {

using core_data_model::DrawingRenderingData;
using common::RenderingIndexType;

constexpr double flatteningTolerance = 0.5;
// One shape may use 16-bit indexes up to this many vertices; merged data only below it.
constexpr std::size_t sixteenBitVertexLimit = 65536;

bool isFinite(const model::FloatPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool hasOnlyFiniteNodes(const model::Shape& shape)
{
    for (const auto& path : shape.paths) {
        for (const auto& node : path.nodes) {
            if (!isFinite(node.point) || (node.inHandle && !isFinite(*node.inHandle))
                || (node.outHandle && !isFinite(*node.outHandle))) {
                return false;
            }
        }
    }
    return true;
}

template <typename T> void append(QByteArray& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> T read(const QByteArray& bytes, qsizetype offset)
{
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

} // namespace

std::optional<DrawingRenderingData> renderingData(const model::Shape& shape)
{
    if (!hasOnlyFiniteNodes(shape)) {
        return std::nullopt;
    }
    const auto tessellator = Tessellator::create();
    if (!tessellator) {
        return std::nullopt;
    }
    std::vector<Tessellator::Vertex> contour;
    for (const auto& path : shape.paths) {
        contour.clear();
        const auto points = graphics::flattened(path, flatteningTolerance);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0 && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
                continue;
            }
            contour.push_back({ static_cast<float>(points[i].x), static_cast<float>(points[i].y) });
        }
        tessellator->addContour(contour);
    }
    if (!tessellator->tessellate()) {
        return std::nullopt;
    }
    const auto& vertices = tessellator->vertices();
    const auto& elements = tessellator->elements();
    if (vertices.empty() || elements.empty()) {
        return std::nullopt;
    }

    DrawingRenderingData data;
    data.indexType = vertices.size() > sixteenBitVertexLimit ? RenderingIndexType::uint32 : RenderingIndexType::uint16;
    QByteArray vertexData;
    vertexData.reserve(static_cast<qsizetype>(vertices.size()) * DrawingRenderingData::bytesPerVertex);
    for (const auto& vertex : vertices) {
        append(vertexData, vertex.x);
        append(vertexData, vertex.y);
        const auto rgba = shape.color.rgba({ vertex.x, vertex.y });
        const auto bytes = common::premultipliedRGBABytes(rgba.red, rgba.green, rgba.blue, rgba.alpha);
        vertexData.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    QByteArray indexData;
    for (const std::uint32_t index : elements) {
        // 65,536 vertices still fit: their last index is 65,535.
        if (data.indexType == RenderingIndexType::uint16) {
            append(indexData, static_cast<std::uint16_t>(index));
        } else {
            append(indexData, index);
        }
    }
    data.indexData = std::move(indexData);
    data.vertexData = std::move(vertexData);
    return data;
}

DrawingRenderingData merging(const std::vector<DrawingRenderingData>& parts)
{
    std::vector<const DrawingRenderingData*> considered;
    std::int64_t vertexTotal = 0;
    qsizetype vertexBytes = 0;
    for (const auto& part : parts) {
        if (part.indexCount() > 0 && part.vertexCount() > 0) {
            considered.push_back(&part);
            vertexTotal += part.vertexCount();
            vertexBytes += part.vertexData->size();
        }
    }
    const bool wide = vertexTotal >= static_cast<std::int64_t>(sixteenBitVertexLimit);
    QByteArray indexData;
    std::int64_t offset = 0;
    for (const auto* part : considered) {
        const bool partWide = part->indexType == RenderingIndexType::uint32;
        const std::int64_t count = part->indexCount();
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t index = partWide ? read<std::uint32_t>(*part->indexData, i * 4)
                                                : read<std::uint16_t>(*part->indexData, i * 2);
            if (wide) {
                append(indexData, static_cast<std::uint32_t>(index + offset));
            } else {
                append(indexData, static_cast<std::uint16_t>(index + offset));
            }
        }
        offset += part->vertexCount();
    }
    QByteArray vertexData;
    vertexData.reserve(vertexBytes);
    for (const auto* part : considered) {
        vertexData.append(*part->vertexData);
    }
    DrawingRenderingData merged;
    merged.indexType = wide ? RenderingIndexType::uint32 : RenderingIndexType::uint16;
    merged.indexData = std::move(indexData);
    merged.vertexData = std::move(vertexData);
    return merged;
}

} // namespace drawing
