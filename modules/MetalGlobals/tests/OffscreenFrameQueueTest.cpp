#include "LayerDrawing.hpp"

#include <MetalGlobals/OffscreenFrameQueue.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/RenderThread.hpp>

#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

using namespace metal_globals;

namespace {

// Red on the left half, blue on the right half, as a renderer of one layer.
std::shared_ptr<MetalRenderer> halvesRenderer()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, 4, 8, Qt::red);
    return metal_globals_test::layersRenderer({ { metal_globals_test::textureFromImage(image) } });
}

std::array<int, 4> rgbaAt(const OffscreenFrameQueue::Frame& frame, int x, int y)
{
    const std::byte* pixel = frame.rgba + static_cast<std::ptrdiff_t>(y) * frame.bytesPerRow + 4 * x;
    return { std::to_integer<int>(pixel[0]), std::to_integer<int>(pixel[1]), std::to_integer<int>(pixel[2]),
        std::to_integer<int>(pixel[3]) };
}

} // namespace

// Frames come back in submission order as mapped RGBA bytes, row 0 at the top; completions run on the render
// thread unless a queue is given, and each renderer is released on the GUI thread once its frame is done.
TEST(OffscreenFrameQueueTest, FramesArriveInOrderAsRgbaOnTheChosenQueue)
{
    constexpr int width = 64;
    constexpr int height = 32;
    OffscreenFrameQueue frames(width, height);
    EXPECT_EQ(frames.framesInFlight(), OffscreenFrameQueue::defaultFramesInFlight);
    struct Seen {
        std::uint64_t number;
        bool onGuiThread;
        std::array<int, 4> left;
        std::array<int, 4> right;
    };
    std::vector<Seen> seen;
    std::mutex mutex;
    std::weak_ptr<MetalRenderer> firstRenderer;
    for (int i = 0; i < 6; ++i) {
        auto renderer = halvesRenderer();
        if (i == 0) {
            firstRenderer = renderer;
        }
        const auto queue = i % 2 == 0 ? nullptr : platform::async::mainQueue().retain();
        frames.submit(
            std::move(renderer),
            [&](const std::optional<OffscreenFrameQueue::Frame>& frame) {
                ASSERT_TRUE(frame);
                EXPECT_EQ(frame->width, width);
                EXPECT_EQ(frame->height, height);
                const std::lock_guard lock(mutex);
                seen.push_back({ frame->number, platform::async::MainQueue::isCurrent(), rgbaAt(*frame, 2, 1),
                    rgbaAt(*frame, width - 2, height - 2) });
            },
            queue);
    }
    frames.waitUntilIdle();
    ASSERT_EQ(seen.size(), 6u);
    // Each queue sees its frames in submission order.
    for (const bool onGuiThread : { false, true }) {
        std::uint64_t last = 0;
        bool first = true;
        for (const Seen& each : seen) {
            if (each.onGuiThread == onGuiThread) {
                EXPECT_TRUE(first || each.number > last) << "frame " << each.number;
                last = each.number;
                first = false;
            }
        }
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.number < b.number; });
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].number, i);
        EXPECT_EQ(seen[i].onGuiThread, i % 2 == 1) << "frame " << i;
        EXPECT_EQ(seen[i].left, (std::array<int, 4> { 255, 0, 0, 255 })) << "frame " << i;
        EXPECT_EQ(seen[i].right, (std::array<int, 4> { 0, 0, 255, 255 })) << "frame " << i;
    }
    platform::async::MainQueue::drain();
    EXPECT_TRUE(firstRenderer.expired());
}

// The queue lets go of a renderer on the GUI thread (whose pools its buffers belong to) even when the GUI thread
// runs the main queue while the render thread is still busy with the frame: here its completion, on the render
// thread, waits for the main queue.
TEST(OffscreenFrameQueueTest, RenderersAreReleasedOnTheGuiThreadWhileTheRenderThreadIsBusy)
{
    OffscreenFrameQueue frames(16, 16, 1);
    std::promise<bool> releasedOnGuiThread;
    auto released = releasedOnGuiThread.get_future();
    std::atomic<bool> completed = false;
    {
        std::shared_ptr<const void> retained(new int(0), [&releasedOnGuiThread](const void* data) {
            delete static_cast<const int*>(data);
            releasedOnGuiThread.set_value(platform::async::MainQueue::isCurrent());
        });
        frames.submit(std::make_shared<MetalRenderer>(
                          [](platform::gpu::RenderCommandEncoder&) {}, MetalRenderer::ComputeBlock {}, retained),
            [&completed](const std::optional<OffscreenFrameQueue::Frame>& frame) {
                EXPECT_TRUE(frame);
                std::promise<void> mainQueueRan;
                auto ran = mainQueueRan.get_future();
                platform::async::MainQueue::async([&mainQueueRan] { mainQueueRan.set_value(); });
                EXPECT_EQ(ran.wait_for(std::chrono::minutes(1)), std::future_status::ready);
                completed = true;
            });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (released.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready
        && std::chrono::steady_clock::now() < deadline) {
        platform::async::MainQueue::drain();
    }
    ASSERT_EQ(released.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(released.get());
    EXPECT_TRUE(completed);
    frames.waitUntilIdle();
}

// Submitting waits while framesInFlight frames are out, and keeps running main-queue completions meanwhile.
TEST(OffscreenFrameQueueTest, AtMostFramesInFlightAreOutAtOnce)
{
    OffscreenFrameQueue frames(16, 16, 2);
    std::atomic<int> completed = 0;
    int mostOut = 0;
    for (int i = 0; i < 7; ++i) {
        frames.submit(
            halvesRenderer(),
            [&](const std::optional<OffscreenFrameQueue::Frame>& frame) {
                EXPECT_TRUE(frame);
                ++completed;
            },
            platform::async::mainQueue().retain());
        mostOut = std::max(mostOut, i + 1 - completed.load());
    }
    frames.waitUntilIdle();
    EXPECT_EQ(completed.load(), 7);
    EXPECT_LE(mostOut, 2);
    EXPECT_GE(mostOut, 1);
}

// A caller that must not wait: trySubmit refuses at once while every frame is out (its completion never runs), and
// whenIdle settles on the main queue only once the last frame out has been handed back.
TEST(OffscreenFrameQueueTest, TrySubmitRefusesWhileEveryFrameIsOutAndWhenIdleFollowsTheLast)
{
    OffscreenFrameQueue frames(16, 16, 1);
    bool idleAtFirst = false;
    frames.whenIdle().then([&idleAtFirst] { idleAtFirst = true; });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return idleAtFirst; }, std::chrono::minutes(1)));

    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<int> completed = 0;
    EXPECT_TRUE(frames.trySubmit(halvesRenderer(), [released, &completed](const std::optional<OffscreenFrameQueue::Frame>&) {
        released.wait();
        ++completed;
    }));
    bool idle = false;
    frames.whenIdle().then([&idle] { idle = true; });
    EXPECT_FALSE(frames.trySubmit(
        halvesRenderer(), [&completed](const std::optional<OffscreenFrameQueue::Frame>&) { completed += 100; }));
    platform::async::MainQueue::drain();
    EXPECT_FALSE(idle);

    release.set_value();
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return idle; }, std::chrono::minutes(1)));
    EXPECT_EQ(completed.load(), 1);
    EXPECT_TRUE(frames.trySubmit(halvesRenderer(), [&completed](const std::optional<OffscreenFrameQueue::Frame>& frame) {
        EXPECT_TRUE(frame);
        ++completed;
    }));
    frames.waitUntilIdle();
    EXPECT_EQ(completed.load(), 2);
}

TEST(OffscreenFrameQueueTest, EmptySizesAndFrameCountsOutOfRangeAreRefused)
{
    struct Case {
        int width;
        int height;
        int framesInFlight;
    };
    for (const Case& c : { Case { 0, 8, 3 }, Case { 8, -1, 3 }, Case { 8, 8, 0 },
             Case { 8, 8, OffscreenFrameQueue::maximumFramesInFlight + 1 } }) {
        try {
            OffscreenFrameQueue frames(c.width, c.height, c.framesInFlight);
            ADD_FAILURE() << c.width << " x " << c.height << ", " << c.framesInFlight << " in flight was accepted";
        } catch (const OffscreenRendererException& error) {
            EXPECT_EQ(error.code(), OffscreenRendererError::prepareOffscreenRendererFailed);
        }
    }
}
