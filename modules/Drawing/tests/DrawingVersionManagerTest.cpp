#include <Drawing/DrawingVersionManager.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using drawing::DrawingVersionManager;

model::Drawing frame(std::int32_t version)
{
    return model::Drawing(QUuid::createUuid(), QRectF(), std::nullopt, version);
}

TEST(DrawingVersionManagerTest, NumbersRiseByOnePerDrawingUntilReset)
{
    DrawingVersionManager manager;
    const auto seven = frame(7);
    EXPECT_EQ(manager.nextVersion(seven), 8);
    EXPECT_EQ(manager.nextVersion(seven), 9);
    // Whatever value the edit starts from.
    auto older = seven;
    older.version = 2;
    EXPECT_EQ(manager.nextVersion(older), 10);
    EXPECT_EQ(manager.nextVersion(frame(7)), 8); // another drawing
    manager.reset();
    EXPECT_EQ(manager.nextVersion(seven), 8);
}

TEST(DrawingVersionManagerTest, TheLargestVersionWraps)
{
    DrawingVersionManager manager;
    const auto last = frame(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(manager.nextVersion(last), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(manager.nextVersion(last), std::numeric_limits<std::int32_t>::min() + 1);
}

} // namespace
