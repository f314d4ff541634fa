#include "ComposedElementTestSupport.hpp"
#include "MediaTestClips.hpp"

#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <Model/CameraElement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/MediaError.hpp>

#include <gtest/gtest.h>

#include <map>

using namespace sequential_video_reader;
using platform::async::MainQueue;

namespace {

constexpr std::chrono::seconds patience { 60 };

model::ComposedElement layer(model::ComposableElementWrapper element, std::int64_t layerIndex, std::int64_t startTick,
    std::int64_t trimTick, std::int64_t duration)
{
    return model::ComposedElement(1.0f, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false,
        layerIndex, nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(duration), startTick,
        std::nullopt, trimTick, nullptr);
}

model::VideoElement video()
{
    return model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 20, {});
}

int frameIndex(const std::shared_ptr<const platform::gpu::PixelBuffer>& frame)
{
    return frame ? media_test::frameIndexOf(media_test::centerColor(*frame)) : -1;
}

TEST(LayerLocalTickTest, CountsFromTheLayerStartPlusItsTrim)
{
    const struct {
        std::int64_t startTick;
        std::int64_t trimTick;
        std::int64_t tick;
        double local;
    } cases[] = { { 0, 0, 30, 30 }, { 60, 0, 90, 30 }, { 60, 12, 90, 42 }, { 60, 12, 10, 12 }, { 60, 0, 60, 0 } };
    for (const auto& testCase : cases) {
        EXPECT_EQ(layerLocalTick(layer(video(), 0, testCase.startTick, testCase.trimTick, 100), testCase.tick),
            testCase.local);
    }
}

class InstallReadersTest : public ::testing::Test {
protected:
    media_test::ScratchFolder folder;
    std::filesystem::path clip = media_test::writeClip(folder.file("clip.mov"), { .frameCount = 20 });
};

TEST_F(InstallReadersTest, EveryVideoLayerGetsAReaderPrimedAtItsOwnTime)
{
    const model::VideoElement first = video();
    const model::VideoElement second = video();
    const model::Composition composition(QRectF(0, 0, 640, 480),
        { layer(first, 0, 0, 0, 40), layer(model::CameraElement(QUuid::createUuid()), 1, 0, 0, 40),
            layer(second, 2, 20, 6, 34) },
        QUuid::createUuid());
    std::map<QUuid, std::shared_ptr<PixelBufferProvider>> installed;
    bool done = false;
    installReaders(
        composition, 30, [&](const model::VideoElement&) { return std::optional(clip); },
        [&](const model::ComposedElement& target, std::shared_ptr<PixelBufferProvider> reader) {
            installed[target.id] = std::move(reader);
        })
        .then([&] { done = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
    ASSERT_EQ(installed.size(), 2u);
    const auto& firstReader = installed.at(composition.composedElements[0].id);
    const auto& secondReader = installed.at(composition.composedElements[2].id);
    // Element ticks: a frame every 2 ticks at 30 frames per second.
    EXPECT_EQ(frameIndex(firstReader->pixelBuffer(30)), 15);
    EXPECT_EQ(frameIndex(firstReader->pixelBuffer(33)), 16);
    EXPECT_EQ(frameIndex(firstReader->pixelBuffer(38.5)), 19);
    EXPECT_EQ(frameIndex(secondReader->pixelBuffer(16)), 8); // 30 - 20 + 6
    EXPECT_EQ(frameIndex(secondReader->pixelBuffer(16.9)), 8);
}

TEST_F(InstallReadersTest, NestedVideoLayersGetReadersPrimedThroughTheirCompositions)
{
    const QRectF canvas(0, 0, 640, 480);
    const model::ComposedElement clipLayer = layer(video(), 0, 4, 2, 36);
    // Depth 1 from tick 10, 6 ticks into the composition: at tick 30 the composition is at 26, the clip 24 in.
    const model::Composition inner(canvas, { clipLayer }, QUuid::createUuid());
    const model::Composition depthOne(canvas, { layer(inner, 0, 10, 6, 40) }, QUuid::createUuid());
    // Depth 2 adds a composition shown from tick 8 with 4 ticks trimmed: at tick 30 it is at 26, the inner one at
    // 32, the clip 30 in.
    const model::Composition middle(canvas, { layer(inner, 0, 0, 6, 40) }, QUuid::createUuid());
    const model::Composition depthTwo(canvas, { layer(middle, 0, 8, 4, 40) }, QUuid::createUuid());
    const struct {
        const char* name;
        const model::Composition& composition;
        double elementTick;
        int frame;
    } cases[] = { { "depth 1", depthOne, 24, 12 }, { "depth 2", depthTwo, 30, 15 } };
    for (const auto& testCase : cases) {
        std::map<QUuid, std::shared_ptr<PixelBufferProvider>> installed;
        bool done = false;
        installReaders(
            testCase.composition, 30, [&](const model::VideoElement&) { return std::optional(clip); },
            [&](const model::ComposedElement& target, std::shared_ptr<PixelBufferProvider> reader) {
                installed[target.id] = std::move(reader);
            })
            .then([&] { done = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return done; }, patience)) << testCase.name;
        ASSERT_EQ(installed.size(), 1u) << testCase.name;
        ASSERT_TRUE(installed.contains(clipLayer.id)) << testCase.name;
        EXPECT_EQ(frameIndex(installed.at(clipLayer.id)->pixelBuffer(testCase.elementTick)), testCase.frame)
            << testCase.name;
    }
}

TEST_F(InstallReadersTest, LayersPlayingOneMovieAtTheSameTimesShareOneReader)
{
    const model::VideoElement element = video();
    const model::Composition composition(QRectF(0, 0, 640, 480),
        { layer(element, 0, 10, 4, 40), layer(element, 1, 10, 4, 40), layer(element, 2, 10, 6, 40),
            layer(element, 3, 12, 4, 40) },
        QUuid::createUuid());
    std::vector<std::shared_ptr<PixelBufferProvider>> installed;
    bool done = false;
    installReaders(
        composition, 20, [&](const model::VideoElement&) { return std::optional(clip); },
        [&](const model::ComposedElement&, std::shared_ptr<PixelBufferProvider> reader) {
            installed.push_back(std::move(reader));
        })
        .then([&] { done = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
    ASSERT_EQ(installed.size(), 4u);
    EXPECT_EQ(installed[0], installed[1]);
    EXPECT_NE(installed[0], installed[2]); // another trim
    EXPECT_NE(installed[0], installed[3]); // another start
    EXPECT_NE(installed[2], installed[3]);
    EXPECT_EQ(frameIndex(installed[1]->pixelBuffer(14)), 7); // 20 - 10 + 4
}

TEST_F(InstallReadersTest, AMissingMovieRejectsAndInstallsNothing)
{
    const model::VideoElement present = video();
    const model::Composition composition(
        QRectF(0, 0, 640, 480), { layer(present, 0, 0, 0, 40), layer(video(), 1, 0, 0, 40) }, QUuid::createUuid());
    int installs = 0;
    std::optional<SequentialVideoReaderError> error;
    installReaders(
        composition, 0,
        [&](const model::VideoElement& element) {
            return element.id() == present.id() ? std::optional(clip) : std::nullopt;
        },
        [&](const model::ComposedElement&, std::shared_ptr<PixelBufferProvider>) { ++installs; })
        .catchError<SequentialVideoReaderException>([&](const SequentialVideoReaderException& e) { error = e.code(); });
    ASSERT_TRUE(MainQueue::runUntil([&] { return error.has_value(); }, patience));
    EXPECT_EQ(*error, SequentialVideoReaderError::assetNotFound);
    EXPECT_EQ(installs, 0);
}

TEST_F(InstallReadersTest, ADetachedReaderServesNothing)
{
    std::shared_ptr<SequentialVideoReader> reader;
    SequentialVideoReader::make(clip, 0).then([&](std::shared_ptr<SequentialVideoReader> made) { reader = made; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return reader != nullptr; }, patience));
    EXPECT_EQ(frameIndex(reader->pixelBuffer(4)), 2);
    reader->detach();
    EXPECT_TRUE(reader->isDetached());
    EXPECT_EQ(reader->pixelBuffer(6), nullptr);
}

TEST_F(InstallReadersTest, AFileThatIsNotAMovieRejectsTheReader)
{
    media_test::writeBytes(folder.file("notes.mov"), "plain text");
    bool rejected = false;
    SequentialVideoReader::make(folder.file("notes.mov"), 0)
        .catchError<platform::media::MediaException>([&](const auto&) { rejected = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return rejected; }, patience));
}

} // namespace
