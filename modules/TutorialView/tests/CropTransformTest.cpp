#include <TutorialView/CropTransform.hpp>

#include <gtest/gtest.h>

namespace tutorial_view {
namespace {

TEST(CropTransformTest, TheCropsCentreLandsOnTheFramesCentreFillingItAlongTheFittedAxis)
{
    const QSizeF frame(320, 180);
    const QSizeF asset(1920, 1080);
    struct Case {
        const char* name;
        std::optional<QRectF> crop;
        double scale;
        QPointF translation;
    };
    const Case cases[] = {
        { "no crop", std::nullopt, 1, { 0, 0 } },
        { "the whole asset", QRectF(0, 0, 1920, 1080), 1, { 0, 0 } },
        { "the left half", QRectF(0, 0, 960, 1080), 2, { 80, 0 } },
        { "the top right quarter", QRectF(960, 0, 960, 540), 2, { -80, 45 } },
    };
    for (const auto& c : cases) {
        const auto transform = CropTransform::make(frame, asset, c.crop);
        EXPECT_DOUBLE_EQ(transform.scale, c.scale) << c.name;
        EXPECT_DOUBLE_EQ(transform.translation.x(), c.translation.x()) << c.name;
        EXPECT_DOUBLE_EQ(transform.translation.y(), c.translation.y()) << c.name;
    }
    EXPECT_TRUE(CropTransform::make(frame, asset, QRectF(0, 0, 1920, 1080)).about(frame).isIdentity());

    // The left half: its centre (a quarter across the frame) moves to the middle, twice as large.
    const QTransform leftHalf = CropTransform::make(frame, asset, QRectF(0, 0, 960, 1080)).about(frame);
    EXPECT_EQ(leftHalf.map(QPointF(80, 90)), QPointF(160, 90));
    EXPECT_EQ(leftHalf.map(QPointF(0, 0)), QPointF(0, -90));
}

TEST(CropTransformTest, ATallAssetIsFittedByItsHeight)
{
    const auto transform = CropTransform::make(QSizeF(320, 180), QSizeF(1080, 1920), QRectF(0, 0, 1080, 960));
    EXPECT_DOUBLE_EQ(transform.scale, 2);
    EXPECT_DOUBLE_EQ(transform.translation.x(), 0);
    EXPECT_DOUBLE_EQ(transform.translation.y(), 45);
}

} // namespace
} // namespace tutorial_view
