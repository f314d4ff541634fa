#include <ComposerTools/MaskShapeGeometry.hpp>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using Handle = MaskToolShapeHandle;

TEST(MaskShapeGeometryTest, HandleGrab)
{
    const QRectF rect(100, 100, 200, 100);
    struct Case {
        const char* name;
        QPointF touch;
        std::optional<Handle> handle;
    };
    const Case cases[] = {
        { "on tl", QPointF(100, 100), Handle::tl },
        { "20 points below br", QPointF(300, 220), Handle::br },
        { "20.01 points below br", QPointF(300, 220.01), std::nullopt },
        { "near mr", QPointF(305, 150), Handle::mr },
        { "inside, away from handles", QPointF(150, 125), std::nullopt },
    };
    for (const Case& c : cases) {
        const auto grab = grabbedShapeHandle(rect, c.touch);
        ASSERT_EQ(grab.has_value(), c.handle.has_value()) << c.name;
        if (grab) {
            EXPECT_EQ(grab->handle, *c.handle) << c.name;
        }
    }
    // A rectangle of no size: every handle at one point, the first wins.
    EXPECT_EQ(grabbedShapeHandle(QRectF(50, 50, 0, 0), QPointF(55, 50))->handle, Handle::tl);
    // Halfway between tc and tr of a narrow shape: tc comes first.
    const auto tie = grabbedShapeHandle(QRectF(100, 100, 20, 100), QPointF(115, 100));
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->handle, Handle::tc);
    EXPECT_FALSE(maskToolShapeHandleFromRawValue(8).has_value());
    EXPECT_EQ(maskToolShapeHandleFromRawValue(7), Handle::br);
}

TEST(MaskShapeGeometryTest, Reshape)
{
    const QRectF start(100, 100, 200, 100);
    struct Case {
        Handle handle;
        QPointF to;
        QRectF standardised;
    };
    const Case cases[] = {
        { Handle::tl, QPointF(150, 120), QRectF(150, 120, 150, 80) },
        { Handle::tc, QPointF(0, 90), QRectF(100, 90, 200, 110) },
        { Handle::tr, QPointF(320, 120), QRectF(100, 120, 220, 80) },
        { Handle::ml, QPointF(90, 0), QRectF(90, 100, 210, 100) },
        { Handle::mr, QPointF(310, 0), QRectF(100, 100, 210, 100) },
        { Handle::bl, QPointF(120, 230), QRectF(120, 100, 180, 130) },
        { Handle::bc, QPointF(0, 210), QRectF(100, 100, 200, 110) },
        { Handle::br, QPointF(320, 220), QRectF(100, 100, 220, 120) },
        // Dragged far to the upper left: flipped over the fixed top-left corner.
        { Handle::br, QPointF(50, 40), QRectF(50, 40, 50, 60) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reshapedRect(start, c.handle, c.to).normalized(), c.standardised) << static_cast<int>(c.handle);
    }
    // The grab offset keeps the handle from jumping: 5 points right of mr, then 10 further.
    const auto grab = grabbedShapeHandle(start, QPointF(305, 150));
    ASSERT_TRUE(grab);
    EXPECT_EQ(
        reshapedRect(start, grab->handle, QPointF(315, 150) + grab->offset).normalized(), QRectF(100, 100, 210, 100));
}

} // namespace
} // namespace composer_tools
