#include <CoreDataModel/DrawingData.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace core_data_model_test {
namespace {

using common::RenderingIndexType;
using core_data_model::DrawingRenderingData;

struct CountCase {
    RenderingIndexType indexType;
    std::optional<int> indexBytes;
    std::optional<int> vertexBytes;
    std::int64_t indexCount;
    std::int64_t vertexCount;
};

std::optional<QByteArray> bytes(std::optional<int> count)
{
    return count ? std::optional(QByteArray(*count, '\x01')) : std::nullopt;
}

TEST(DrawingRenderingData, CountsDivideTheBytesByTheElementSizeDroppingRemainders)
{
    const CountCase cases[] = {
        { RenderingIndexType::uint32, 24, 36, 6, 3 },
        { RenderingIndexType::uint16, 24, 36, 12, 3 },
        { RenderingIndexType::uint16, 7, 11, 3, 0 },
        { RenderingIndexType::uint32, 7, 12, 1, 1 },
        { RenderingIndexType::uint32, std::nullopt, std::nullopt, 0, 0 },
        { RenderingIndexType::uint16, std::nullopt, 24, 0, 2 },
        { RenderingIndexType::uint32, 0, 0, 0, 0 },
    };
    for (const CountCase& c : cases) {
        const DrawingRenderingData data { c.indexType, bytes(c.indexBytes), bytes(c.vertexBytes) };
        EXPECT_EQ(data.indexCount(), c.indexCount) << c.indexBytes.value_or(-1) << " index bytes";
        EXPECT_EQ(data.vertexCount(), c.vertexCount) << c.vertexBytes.value_or(-1) << " vertex bytes";
    }
}

TEST(DrawingRenderingData, CopiesKeepTheirOwnBytes)
{
    DrawingRenderingData original { RenderingIndexType::uint16, QByteArray(4, '\0'), QByteArray(12, '\0') };
    DrawingRenderingData copy = original;
    copy.indexData->append(QByteArray(4, '\0'));
    EXPECT_EQ(original.indexCount(), 2);
    EXPECT_EQ(copy.indexCount(), 4);
}

} // namespace
} // namespace core_data_model_test
