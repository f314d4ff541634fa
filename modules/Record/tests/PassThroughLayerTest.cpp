// Which layers of an export pass through (their decoded planes go under the other layers into the encoder) and
// which are drawn like the rest: undrawn, only a first layer that is a video nothing changes, on the movie's pixels
// one to one at every frame; as a cut-out, any video layer on the movie's pixels one to one at every frame.
#include "IdleWorkerTestSupport.hpp"
#include "PassThroughLayer.hpp"

#include <Common/ChromaFilter.hpp>
#include <Model/RenderingModel.hpp>
#include <Worker/PersonSegmentationProvider.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int clipWidth = 160;
constexpr int clipHeight = 90;
constexpr std::int64_t layerTicks = 60; // one second
const std::filesystem::path clipPath("/clips/base.mp4");

// A layer placed by one transform at one opacity for its whole length.
class Placed final : public model::RenderingModel {
public:
    Placed(QTransform placement, float opacity)
        : placement_(placement)
        , opacity_(opacity)
    {
    }
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return layerTicks; }
    [[nodiscard]] QTransform transform(double) const override { return placement_; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double tick) const override
    {
        if (tick < 0 || tick > static_cast<double>(layerTicks)) {
            return std::nullopt;
        }
        return std::pair { placement_, opacity_ };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    QTransform placement_;
    float opacity_;
};

// A worker whose own person-segmentation switch is on.
class SegmentingWorker final : public model::testing::IdleWorker, public worker::PersonSegmentationProvider {
public:
    [[nodiscard]] bool isPersonSegmentationEnabled() const override { return true; }
    void setPersonSegmentationEnabled(bool) override { }
};

struct Layer {
    QTransform placement {};
    float opacity = 1;
    std::optional<common::ChromaFilter> key {};
    std::optional<platform::geometry::EdgeInsets> crop {};
    bool personSegmentation = false;
    bool workerSegments = false;
    bool image = false;
    std::int64_t startTick = 0;
    std::int64_t trimTick = 0;
    QPointF canvasOrigin { -clipWidth / 2.0, -clipHeight / 2.0 };
};

model::Composition compositionOf(const Layer& layer)
{
    const QRectF bounds(0, 0, clipWidth, clipHeight);
    const model::ComposableElementWrapper element = layer.image
        ? model::ComposableElementWrapper(model::ImageElement(QUuid::createUuid(), bounds))
        : model::ComposableElementWrapper(model::VideoElement(QUuid::createUuid(), bounds, 2.0 * layerTicks, {}));
    model::ComposedElement first(1, layer.key, layer.crop, element, QUuid::createUuid(), layer.personSegmentation, 0,
        nullptr, nullptr, std::make_shared<Placed>(layer.placement, layer.opacity), layer.startTick, std::nullopt,
        layer.trimTick, layer.workerSegments ? std::make_shared<SegmentingWorker>() : nullptr);
    return model::Composition(
        QRectF(layer.canvasOrigin, QSizeF(clipWidth, clipHeight)), { first }, QUuid::createUuid());
}

std::optional<std::filesystem::path> clipOf(const Layer& layer)
{
    return record::passThroughClip(
        compositionOf(layer), [](const model::VideoElement&) { return std::optional(clipPath); });
}

TEST(PassThroughLayerTest, OnlyAnOpaqueVideoThatNothingKeysCropsOrSegmentsIsACandidate)
{
    const struct {
        const char* name;
        Layer layer;
        bool candidate;
    } cases[] = {
        { "plain video", {}, true },
        { "key switched off", { .key = common::ChromaFilter(false, QColor(0, 255, 0), 0.2F, 0.1F) }, true },
        { "keyed", { .key = common::ChromaFilter(true, QColor(0, 255, 0), 0.2F, 0.1F) }, false },
        { "crop of the whole", { .crop = platform::geometry::EdgeInsets { 0, 0, 1, 1 } }, true },
        { "cropped", { .crop = platform::geometry::EdgeInsets { 0.1, 0, 1, 1 } }, false },
        { "person segmentation", { .personSegmentation = true }, false },
        { "worker segmenting", { .workerSegments = true }, false },
        { "an image", { .image = true }, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clipOf(c.layer).has_value(), c.candidate) << c.name;
    }
    EXPECT_FALSE(record::passThroughClip(compositionOf({}), [](const model::VideoElement&) {
        return std::optional<std::filesystem::path>();
    })) << "a clip that cannot be found";
}

TEST(PassThroughLayerTest, ALayerPassesThroughOnlyWhereItCoversTheMovieOneToOneAtEveryFrame)
{
    const QSize clip(clipWidth, clipHeight);
    const struct {
        const char* name;
        Layer layer;
        QSize movie;
        QSize clip;
        std::optional<double> firstTime; // seconds into the clip at movie frame 0, when it passes through
        bool cutOut = true; // whether it may pass through as a cut-out when it cannot undrawn
    } cases[] = {
        { "in place", {}, clip, clip, 0.0 },
        { "canvas elsewhere, layer on it", { .placement = QTransform::fromTranslate(-20, 15), .canvasOrigin = { -100, -30 } },
            clip, clip, 0.0 },
        { "trimmed by half a second", { .trimTick = 30 }, clip, clip, 0.5 },
        { "half opaque", { .opacity = 0.5F }, clip, clip, std::nullopt, true },
        { "moved by a pixel", { .placement = QTransform::fromTranslate(1, 0) }, clip, clip, std::nullopt, false },
        { "moved by a fraction", { .placement = QTransform::fromTranslate(0, 0.25) }, clip, clip, std::nullopt,
            false },
        { "mirrored", { .placement = QTransform::fromScale(-1, 1) }, clip, clip, std::nullopt, false },
        { "turned half round", { .placement = QTransform().rotate(180) }, clip, clip, std::nullopt, false },
        { "enlarged", { .placement = QTransform::fromScale(2, 2) }, clip, clip, std::nullopt, false },
        { "movie larger than the clip", {}, clip * 2, clip, std::nullopt, false },
        { "clip larger than its layer", {}, clip, clip * 2, std::nullopt, false },
        { "starting after the first frame", { .startTick = 2 }, clip, clip, std::nullopt, false },
    };
    constexpr std::int64_t frames = 30; // one second at 30 a second, two ticks apart
    for (const auto& c : cases) {
        const auto times = record::passThroughTimes(compositionOf(c.layer), c.movie, c.clip, 2.0, frames);
        ASSERT_EQ(times.has_value(), c.firstTime.has_value()) << c.name;
        if (times) {
            ASSERT_EQ(times->size(), static_cast<std::size_t>(frames)) << c.name;
            EXPECT_DOUBLE_EQ(times->front(), *c.firstTime) << c.name;
            EXPECT_DOUBLE_EQ(times->at(1) - times->at(0), 1 / 30.0) << c.name;
        }
        const auto cutOut = record::cutOutTimes(compositionOf(c.layer), 0, c.movie, c.clip, 2.0, frames);
        EXPECT_EQ(cutOut.has_value(), c.firstTime.has_value() || c.cutOut) << c.name << " as a cut-out";
        if (cutOut && times) {
            EXPECT_EQ(*cutOut, *times) << c.name;
        }
    }
    EXPECT_FALSE(record::cutOutTimes(compositionOf({}), 1, clip, clip, 2.0, frames)) << "no such layer";
    // A layer shorter than the movie leaves frames without it.
    EXPECT_FALSE(record::passThroughTimes(compositionOf({}), clip, clip, 2.0, 40));
}

TEST(PassThroughLayerTest, EveryVideoLayerIsACutOutCandidateFromTheTopDown)
{
    const struct {
        const char* name;
        Layer layer;
        std::vector<std::size_t> candidates;
    } cases[] = {
        { "plain video", {}, { 0 } },
        { "keyed, cropped and segmented",
            { .key = common::ChromaFilter(true, QColor(0, 255, 0), 0.2F, 0.1F),
                .crop = platform::geometry::EdgeInsets { 0.1, 0, 1, 1 }, .personSegmentation = true },
            { 0 } },
        { "an image", { .image = true }, {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record::cutOutCandidates(compositionOf(c.layer)), c.candidates) << c.name;
    }
    const model::Composition one = compositionOf({});
    const model::Composition picture = compositionOf({ .image = true });
    const model::Composition three(one.canvasFrame,
        { one.composedElements.front(), picture.composedElements.front(), one.composedElements.front() },
        QUuid::createUuid());
    EXPECT_EQ(record::cutOutCandidates(three), (std::vector<std::size_t> { 2, 0 }));
}

TEST(PassThroughLayerTest, TheLayersAboveAreTheCompositionWithoutItsFirst)
{
    const model::Composition composition = compositionOf({});
    const auto above = record::withoutFirstLayers(composition, 1);
    EXPECT_TRUE(above.composedElements.empty());
    EXPECT_EQ(above.canvasFrame, composition.canvasFrame);
}

} // namespace
