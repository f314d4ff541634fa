#include "DecodedFixture.hpp"

#include <FennicModel/FennicComposition.hpp>
#include <FennicModel/FennicDrawingSequence.hpp>
#include <FennicModel/FennicImageClip.hpp>
#include <FennicModel/FennicTextClip.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fennic_model {
namespace {

using namespace testing;

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(FennicClipModel, BaseKeysDefaultToTheNullRectangleAndNeedAGuid)
{
    const auto clip = decoded<FennicImageClip>(imageClip("A"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->guid(), "A");
    EXPECT_TRUE(isNullRect(clip->bounds()));
    EXPECT_TRUE(isNullRect(clip->canvasFrame()));
    EXPECT_EQ(clip->imageOrientation(), 3);
    EXPECT_EQ(clip->durationInTicks(), 0);

    EXPECT_FALSE(decoded<FennicImageClip>(imageClip("A").without("guid")));

    const auto framed = decoded<FennicComposition>(composition("C", {}));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->canvasFrame(), QRectF(0, 0, 640, 480));
    EXPECT_TRUE(decoded<FennicComposition>(composition("C", {}).with("bounds", rectValue(nullRect()))));
    EXPECT_FALSE(decoded<FennicComposition>(composition("C", {}).with("bounds", rectValue({ 0, 0, infinity, 1 }))));
}

TEST(FennicClipModel, DrawingSequenceLastsItsFramesAtThirtyTicksASecond)
{
    std::vector<Fixture> drawings(12, drawing("D", {}));
    const auto sequence = decoded<FennicDrawingSequence>(drawingSequence("S", drawings, 12));
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->drawings().size(), 12U);
    EXPECT_DOUBLE_EQ(sequence->durationInTicks(), 30.0);
    EXPECT_DOUBLE_EQ(decoded<FennicDrawingSequence>(drawingSequence("S", { drawing("D", {}) }, 7))->durationInTicks(),
        30.0 / 7.0);

    for (const std::int64_t rate : { 0, -1 }) {
        EXPECT_FALSE(decoded<FennicDrawingSequence>(drawingSequence("S", drawings, rate))) << rate;
    }
    EXPECT_FALSE(decoded<FennicDrawingSequence>(drawingSequence("S", drawings, 12).without("drawings")));
}

TEST(FennicClipModel, CompositionLastsUntilItsLatestPlacementEnds)
{
    const auto composed = decoded<FennicComposition>(
        composition("C", { composedClip("A", 0, 0, { 0, 60 }), composedClip("B", 40, 1, { 0, 30 }) }));
    ASSERT_TRUE(composed);
    EXPECT_DOUBLE_EQ(composed->durationInTicks(), 70.0);
    EXPECT_EQ(decoded<FennicComposition>(composition("C", {}))->durationInTicks(), 0.0);
    EXPECT_FALSE(decoded<FennicComposition>(composition("C", {}).without("canvasComposedClips")));

    // The kept value is what was set.
    EXPECT_EQ(composed->durationInTicks(), 70.0);
    std::const_pointer_cast<FennicComposition>(composed)->setDurationInTicks(5);
    EXPECT_EQ(composed->durationInTicks(), 5.0);
}

TEST(FennicClipModel, RenderingModelLastsUntilItsLastKeyframeInArrayOrder)
{
    const auto model = decoded<FennicMutableKeyframeRenderingModel>(renderingModel({ 50, 10 }));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->durationInTicks(), 10);

    EXPECT_FALSE(decoded<FennicMutableKeyframeRenderingModel>(renderingModel({ 5 })));
    EXPECT_FALSE(decoded<FennicCanvasComposedClip>(composedClip("A", 0, 0, { 5 })));
    EXPECT_FALSE(decoded<FennicCanvasComposedClip>(composedClip("A", 0, 0).without("guid")));
    EXPECT_FALSE(decoded<FennicCanvasComposedClip>(composedClip("A", 0, 0).without("renderingModel")));
}

TEST(FennicClipModel, KeyframeTicksDropTheirFractionTowardZero)
{
    const struct {
        double stored;
        std::optional<std::int64_t> tick;
    } cases[] = {
        { 12.9, 12 },
        { -3.5, -3 },
        { 0, 0 },
        { std::nan(""), std::nullopt },
        { infinity, std::nullopt },
        { 1e30, std::nullopt },
        { -1e30, std::nullopt },
    };
    for (const auto& row : cases) {
        const auto keyframe = decoded<FennicKeyframe>(testing::keyframe(row.stored));
        ASSERT_EQ(static_cast<bool>(keyframe), row.tick.has_value()) << row.stored;
        if (keyframe) {
            EXPECT_EQ(keyframe->tick(), *row.tick) << row.stored;
        }
    }
}

TEST(FennicClipModel, KeyframeDecodesItsFieldsAndRefusesBadValues)
{
    const auto keyframe = decoded<FennicKeyframe>(testing::keyframe(4));
    ASSERT_TRUE(keyframe);
    EXPECT_EQ(keyframe->anchor(), QPointF(10, 20));
    EXPECT_EQ(keyframe->rotation(), 0.5F);
    EXPECT_EQ(keyframe->scale(), QPointF(1, 2));
    EXPECT_EQ(keyframe->opacity(), 0.75F);
    EXPECT_EQ(keyframe->rotationStyle(), FennicKeyframeRotationStyle::clockwise);
    EXPECT_EQ(keyframe->extraRotations(), 2);
    EXPECT_EQ(keyframe->rate(), 1.5F);
    EXPECT_FALSE(keyframe->path());

    const float nan = std::nanf("");
    const std::pair<QString, Value> refused[] = {
        { "rotationStyle", intValue(4) },
        { "rotationStyle", intValue(-1) },
        { "anchor", pointValue({ infinity, 0 }) },
        { "scale", pointValue({ 1, -infinity }) },
        { "rotation", floatValue(nan) },
        { "opacity", floatValue(std::numeric_limits<float>::infinity()) },
        { "rate", floatValue(nan) },
    };
    for (const auto& [key, value] : refused) {
        EXPECT_FALSE(decoded<FennicKeyframe>(testing::keyframe(4).with(key, value))) << key.toStdString();
    }
}

TEST(FennicClipModel, KeyframePathComesFromItsRecordsOrIsLeftOut)
{
    const auto moveLineClose = pathRecords({ { 0, { 1, 2 } }, { 1, { 3, 4 } }, { 4, {} } });
    const auto withPath = decoded<FennicKeyframe>(testing::keyframe(0).with("path", dataValue(moveLineClose)));
    ASSERT_TRUE(withPath && withPath->path());
    platform::geometry::Path expected;
    expected.moveTo({ 1, 2 });
    expected.lineTo({ 3, 4 });
    expected.close();
    EXPECT_EQ(*withPath->path(), expected);

    const QByteArray noPath[] = {
        pathRecords({ { 0, { 1, 2 } }, { 0, { 3, 4 } } }),
        pathRecords({ { 0, { 1, 2 } }, { 5, {} } }),
        QByteArray(2, '\0'),
        pathRecords({ { 0, { 1, 2 } }, { 1, { 3 } } }),
    };
    for (const QByteArray& records : noPath) {
        const auto keyframe = decoded<FennicKeyframe>(testing::keyframe(0).with("path", dataValue(records)));
        ASSERT_TRUE(keyframe);
        EXPECT_FALSE(keyframe->path()) << records.toHex().toStdString();
    }

    const auto empty = decoded<FennicKeyframe>(testing::keyframe(0).with("path", dataValue({})));
    ASSERT_TRUE(empty && empty->path());
    EXPECT_TRUE(empty->path()->isEmpty());
}

TEST(FennicClipModel, TextClipNeedsItsTextFontAndColourAndAKnownWrapMode)
{
    const auto text = decoded<FennicTextClip>(textClip("T"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->fields().text, "Hello");
    EXPECT_EQ(text->fields().textWrapMode, FennicWrapMode::noWrap);
    EXPECT_EQ(text->fields().fontSize, 24.0F);
    EXPECT_FALSE(text->fields().backgroundColor);
    EXPECT_EQ(text->durationInTicks(), 0);

    for (const char* key : { "text", "fontName", "textColor" }) {
        EXPECT_FALSE(decoded<FennicTextClip>(textClip("T").without(key))) << key;
    }
    EXPECT_FALSE(decoded<FennicTextClip>(textClip("T").with("textWrapMode", intValue(2))));
}

TEST(FennicClipModel, CopyOnAnotherLayerSharesMotionAndClip)
{
    const auto composed = decoded<FennicCanvasComposedClip>(composedClip("A", 12, 3));
    ASSERT_TRUE(composed);
    const auto placed = decoded<FennicImageClip>(imageClip("A"));
    const auto owner = decoded<FennicComposition>(composition("C", {}));
    std::const_pointer_cast<FennicCanvasComposedClip>(composed)->link(placed, owner);

    const auto copy = composed->copy(7);
    EXPECT_EQ(copy->layerIndex(), 7);
    EXPECT_EQ(copy->startTick(), 12);
    EXPECT_EQ(copy->guid(), "A");
    EXPECT_EQ(copy->renderingModel(), composed->renderingModel());
    EXPECT_EQ(copy->clip(), composed->clip());
    EXPECT_EQ(copy->referringComposition(), owner);
    EXPECT_EQ(copy->durationInTicks(), 30);
}

TEST(FennicClipModelDeathTest, EncodingStopsTheProgram)
{
    const auto clip = decoded<FennicImageClip>(imageClip("A"));
    EXPECT_DEATH(static_cast<void>(platform::archive::archivedData(platform::archive::ArchiveObject::codable(clip))),
        "UNIMPLEMENTED");
}

} // namespace
} // namespace fennic_model
