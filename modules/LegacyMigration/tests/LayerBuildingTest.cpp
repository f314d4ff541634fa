#include "ConversionSandbox.hpp"
#include "SourceFixtures.hpp"

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyMigration/LegacyLayerBuilding.hpp>

#include <Model/CameraElement.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace legacy_migration {
namespace {

using namespace testing;
using legacy_model::LegacySourceType;
using platform::geometry::EdgeInsets;

const QSizeF hdCanvas(1024, 576);
const QSizeF hdVideo(1920, 1080);

struct Placement {
    QPointF anchor;
    QPointF location;
    double rotation = 0;
    QPointF scale;
    std::int64_t lastTick = 0;
};

Placement placementOf(const model::ComposedElement& layer)
{
    const auto& motion = dynamic_cast<const rendering_model::SegmentedRenderingModel&>(*layer.renderingModel);
    const auto& nodes = motion.nodes();
    EXPECT_EQ(nodes.size(), 2U);
    EXPECT_EQ(nodes.front()->tick(), 0);
    EXPECT_EQ(nodes.front()->location(), nodes.back()->location());
    EXPECT_EQ(nodes.front()->scale(), nodes.back()->scale());
    return { motion.anchor(), nodes.front()->location(), nodes.front()->rotation(), nodes.front()->scale(),
        nodes.back()->tick() };
}

void expectNear(QPointF actual, QPointF expected, const char* name)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << name;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << name;
}

LegacyLayer imageLayer(const legacy_model::LegacySourceModel& source, QRectF bounds, std::int64_t latestEnd = 600)
{
    Sandbox sandbox;
    auto context = sandbox.context();
    return makeComposedElement(
        { source, model::ImageElement(source.composableElementId(), bounds), bounds, 0, latestEnd, hdCanvas, hdVideo },
        context);
}

TEST(LegacyLayerBuilding, PlacementOnTheCanvas)
{
    const QRectF fullFrame(-960, -540, 1920, 1080);
    const struct {
        const char* name;
        std::shared_ptr<legacy_model::LegacySourceModel> source;
        QRectF bounds;
        Placement expected;
        EdgeInsets crop;
    } cases[] {
        { "identity, uncropped", packageSource(LegacySourceType::image, { { "range", seconds(0, 10) } }), fullFrame,
            { { 0, 0 }, { 0, 0 }, 0, { 1024.0 / 1920, 1024.0 / 1920 }, 600 }, { 0, 0, 1, 1 } },
        { "translated in the earlier frame",
            packageSource(LegacySourceType::image,
                { { "range", seconds(0, 10) }, { "transform", transformObject(1, 0, 0, 1, 100, 50) } }),
            fullFrame,
            { { 0, 0 }, { 100 * 1024.0 / 1920, -50 * 576.0 / 1080 }, 0, { 1024.0 / 1920, 1024.0 / 1920 }, 600 },
            { 0, 0, 1, 1 } },
        { "top quarter cropped",
            packageSource(LegacySourceType::image,
                { { "range", seconds(0, 10) }, { "cropX0", ArchiveObject::real(0) },
                    { "cropY0", ArchiveObject::real(0.25) }, { "cropX1", ArchiveObject::real(1) },
                    { "cropY1", ArchiveObject::real(1) } }),
            QRectF(-50, -40, 100, 80),
            { { 0, 10 }, { -512 + 50 * 1024.0 / 1920, 288 - 50 * 576.0 / 1080 }, 0, { 1024.0 / 1920, 1024.0 / 1920 },
                600 },
            { 0, 0, 0.75, 1 } },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.source) << c.name;
        const auto built = imageLayer(*c.source, c.bounds);
        const auto placement = placementOf(built.layer);
        expectNear(placement.anchor, c.expected.anchor, c.name);
        expectNear(placement.location, c.expected.location, c.name);
        EXPECT_NEAR(placement.rotation, c.expected.rotation, 1e-9) << c.name;
        expectNear(placement.scale, c.expected.scale, c.name);
        EXPECT_EQ(placement.lastTick, c.expected.lastTick) << c.name;
        ASSERT_TRUE(built.layer.cropInsets) << c.name;
        const auto& crop = *built.layer.cropInsets;
        EXPECT_NEAR(crop.top, c.crop.top, 1e-12) << c.name;
        EXPECT_NEAR(crop.left, c.crop.left, 1e-12) << c.name;
        EXPECT_NEAR(crop.bottom, c.crop.bottom, 1e-12) << c.name;
        EXPECT_NEAR(crop.right, c.crop.right, 1e-12) << c.name;
        EXPECT_EQ(built.layer.id, c.source->composedElementId()) << c.name;
        EXPECT_TRUE(built.layer.worker) << c.name;
    }
}

TEST(LegacyLayerBuilding, TimingInTicks)
{
    const auto infiniteDuration = legacy_model::dictionaryOf(legacy_model::LegacyMediaTimeRange {
        legacy_model::LegacyMediaTime::zero(),
        { 0, 0, legacy_model::LegacyMediaTime::validFlag | legacy_model::LegacyMediaTime::positiveInfinityFlag, 0 } });
    const struct {
        const char* name;
        ArchiveObject range;
        std::int64_t latestEnd;
        std::int64_t startTick;
        std::int64_t endTick;
    } cases[] {
        { "from 1 s lasting 2 s", seconds(1, 2), 300, 60, 180 },
        { "beyond the hour", seconds(0, 4000), 216000, 0, 216000 },
        { "infinite end", infiniteDuration, 216000, 0, 216000 },
        { "ends after the latest end", seconds(1, 9), 300, 60, 300 },
        { "half a tick rounds away from zero", seconds(1.0 / 120, 1), 300, 1, 61 },
    };
    for (const auto& c : cases) {
        const auto source = packageSource(LegacySourceType::image, { { "range", c.range } });
        const auto built = imageLayer(*source, QRectF(-5, -5, 10, 10), c.latestEnd);
        EXPECT_EQ(built.layer.startTick, c.startTick) << c.name;
        EXPECT_EQ(built.endTick, c.endTick) << c.name;
    }
}

TEST(LegacyLayerBuilding, TrimAudioAndChromaCarryOver)
{
    const legacy_model::LegacyMediaTime halfSecond { 300, 600, legacy_model::LegacyMediaTime::validFlag, 0 };
    const auto video = packageSource(LegacySourceType::video,
        { { "range", seconds(0, 10) }, { "start", legacy_model::dictionaryOf(halfSecond) },
            { "video:audio", ArchiveObject::real(0.25) } });
    const QRectF bounds(-960, -540, 1920, 1080);
    const model::VideoElement element(video->composableElementId(), bounds, 600, QTransform(0, 1, -1, 0, 0, 0));
    Sandbox sandbox;
    auto context = sandbox.context();
    const auto built = makeComposedElement({ *video, element, bounds, 1, 600, hdCanvas, hdVideo }, context);
    EXPECT_EQ(built.layer.trimTick, 30);
    EXPECT_FLOAT_EQ(built.layer.audioLevel, 0.25F);
    EXPECT_EQ(built.layer.layerIndex, 1);
    EXPECT_FALSE(built.layer.chromaFilter);
    // The quarter turn of the video shows in the layer's rotation, the frame's y flip cancels out.
    EXPECT_NEAR(std::abs(placementOf(built.layer).rotation), std::numbers::pi / 2, 1e-9);

    platform::archive::ObjectDictionary chroma;
    chroma.entries.emplace_back(ArchiveObject::string(QStringLiteral("enabled")), ArchiveObject::boolean(true));
    const auto keyed = packageSource(LegacySourceType::image,
        { { "range", seconds(0, 10) }, { "chroma", ArchiveObject::dictionary(chroma) },
            { "start", legacy_model::dictionaryOf(legacy_model::LegacyMediaTime::invalid()) } });
    const auto keyedLayer = imageLayer(*keyed, bounds);
    EXPECT_EQ(keyedLayer.layer.trimTick, 0);
    EXPECT_FLOAT_EQ(keyedLayer.layer.audioLevel, 1);
    ASSERT_TRUE(keyedLayer.layer.chromaFilter);
    EXPECT_TRUE(keyedLayer.layer.chromaFilter->enabled());
    EXPECT_EQ(keyedLayer.layer.chromaFilter->chromaColor(), QColor(0, 255, 0));
    EXPECT_FLOAT_EQ(keyedLayer.layer.chromaFilter->threshold(), 0.4F);
}

TEST(LegacyLayerBuilding, UnusableSourcesAreRejected)
{
    const auto invalidStart = legacy_model::dictionaryOf(legacy_model::LegacyMediaTimeRange {
        legacy_model::LegacyMediaTime::invalid(), legacy_model::LegacyMediaTime::zero() });
    const QRectF bounds(-5, -5, 10, 10);
    const struct {
        const char* name;
        std::shared_ptr<legacy_model::LegacySourceModel> source;
        model::ComposableElementWrapper element;
        QRectF bounds;
        LegacyConversionError expected;
    } cases[] {
        { "image source with a camera element", packageSource(LegacySourceType::image, { { "range", seconds(0, 1) } }),
            model::CameraElement(QUuid::createUuid()), bounds, LegacyConversionError::unknownSourceType },
        { "start is no number", packageSource(LegacySourceType::image, { { "range", invalidStart } }),
            model::ImageElement(QUuid::createUuid(), bounds), bounds, LegacyConversionError::invalidCMTime },
        { "indefinite range", packageSource(LegacySourceType::image, {}),
            model::ImageElement(QUuid::createUuid(), bounds), bounds, LegacyConversionError::invalidCMTime },
        { "ends at its start", packageSource(LegacySourceType::image, { { "range", seconds(2, 0) } }),
            model::ImageElement(QUuid::createUuid(), bounds), bounds, LegacyConversionError::invalidCMTime },
        { "empty bounds", packageSource(LegacySourceType::image, { { "range", seconds(0, 1) } }),
            model::ImageElement(QUuid::createUuid(), QRectF()), QRectF(), LegacyConversionError::imageLoadFailed },
    };
    Sandbox sandbox;
    auto context = sandbox.context();
    for (const auto& c : cases) {
        try {
            (void)makeComposedElement({ *c.source, c.element, c.bounds, 0, 600, hdCanvas, hdVideo }, context);
            ADD_FAILURE() << c.name << " was built";
        } catch (const LegacyConversionException& error) {
            EXPECT_EQ(error.code(), c.expected) << c.name;
        }
    }
}

TEST(LegacyConversionError, CodesFollowTheCases)
{
    EXPECT_EQ(static_cast<int>(LegacyConversionError::assetNotFound), 0);
    EXPECT_EQ(static_cast<int>(LegacyConversionError::nilCompositor), 7);
    EXPECT_EQ(static_cast<int>(LegacyConversionError::unknownSourceType), 15);
    EXPECT_EQ(static_cast<int>(LegacyConversionError::videoRequestFailed), 18);
    EXPECT_EQ(describe(LegacyConversionError::nilMaskURL), "LegacyConversionError.nilMaskURL");
}

} // namespace
} // namespace legacy_migration
