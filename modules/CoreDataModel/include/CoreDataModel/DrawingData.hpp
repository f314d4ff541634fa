#pragma once

#include <Common/PropStatus.hpp>

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace core_data_model {

// A stored drawing's archived shapes and thumbnail, with the version of the drawing they were made from.
struct DrawingGraphicsData {
    std::int32_t drawingVersion = 0;
    std::optional<QByteArray> shapesData;
    // A PNG image.
    std::optional<QByteArray> thumbnailData;
};

// A stored drawing tessellated into indexed triangles. The counts trust the bytes as they are: a byte count
// that is not a multiple of the element size gives the truncated count.
struct DrawingRenderingData {
    common::RenderingIndexType indexType = common::RenderingIndexType::uint16;
    // Packed unsigned indices of the width indexType names.
    std::optional<QByteArray> indexData;
    // 12 bytes per vertex.
    std::optional<QByteArray> vertexData;

    static constexpr std::int64_t bytesPerVertex = 12;

    [[nodiscard]] std::int64_t indexCount() const;
    [[nodiscard]] std::int64_t vertexCount() const;
};

} // namespace core_data_model
