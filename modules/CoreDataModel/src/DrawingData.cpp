#include <CoreDataModel/DrawingData.hpp>

namespace core_data_model {

std::int64_t DrawingRenderingData::indexCount() const
{
    if (!indexData) {
        return 0;
    }
    const std::int64_t bytesPerIndex = indexType == common::RenderingIndexType::uint32 ? 4 : 2;
    return indexData->size() / bytesPerIndex;
}

std::int64_t DrawingRenderingData::vertexCount() const
{
    return vertexData ? vertexData->size() / bytesPerVertex : 0;
}

} // namespace core_data_model
