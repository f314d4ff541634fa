#include "PersonSegmentation/SequenceRequestHandler.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "SegmentationModel.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace person_segmentation {
namespace {

// Answers with the red plane of its input as the probability, so masks show where the frame was red.
class RedIsPersonModel final : public SegmentationModel {
public:
    explicit RedIsPersonModel(int& runs, bool fails = false)
        : runs_(runs)
        , fails_(fails)
    {
    }

    void run(const float* input, float* output) override
    {
        ++runs_;
        if (fails_) {
            throw PersonSegmentationException(PersonSegmentationError::inferenceFailed, "test");
        }
        std::copy(input, input + inputPixels, output);
    }

private:
    int& runs_;
    bool fails_;
};

// A BGRA frame, red above row `redRows`, black below.
std::shared_ptr<platform::gpu::PixelBuffer> frameRedOnTop(int width, int height, int redRows)
{
    auto frame = platform::gpu::PixelBuffer::create(width, height, platform::gpu::PixelBufferFormat::bgra32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(frame->baseAddress())
            + static_cast<std::ptrdiff_t>(y) * frame->bytesPerRow();
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = 0;
            row[x * 4 + 1] = 0;
            row[x * 4 + 2] = y < redRows ? 255 : 0;
            row[x * 4 + 3] = 255;
        }
    }
    return frame;
}

int maskAt(const platform::gpu::PixelBuffer& mask, int x, int y)
{
    return std::to_integer<int>(mask.baseAddress()[static_cast<std::ptrdiff_t>(y) * mask.bytesPerRow() + x]);
}

TEST(SequenceRequestHandler, MaskSpansTheWholeFrameWithoutTheLetterboxBands)
{
    int runs = 0;
    SequenceRequestHandler handler(std::make_unique<RedIsPersonModel>(runs));
    const auto frame = frameRedOnTop(1280, 720, 360);
    const auto mask = handler.personMask(FrameView::of(*frame));
    ASSERT_TRUE(mask);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(mask->width(), SequenceRequestHandler::maskSide);
    EXPECT_EQ(mask->height(), SequenceRequestHandler::maskSide);
    EXPECT_EQ(mask->format(), platform::gpu::PixelBufferFormat::oneComponent8);
    for (const int x : { 0, 100, 255 }) {
        EXPECT_EQ(maskAt(*mask, x, 0), 255) << x;
        EXPECT_EQ(maskAt(*mask, x, 120), 255) << x;
        EXPECT_EQ(maskAt(*mask, x, 136), 0) << x;
        EXPECT_EQ(maskAt(*mask, x, 255), 0) << x;
    }
}

TEST(SequenceRequestHandler, ErrorsReachTheCaller)
{
    int runs = 0;
    const auto frame = frameRedOnTop(64, 48, 10);
    SequenceRequestHandler failing(std::make_unique<RedIsPersonModel>(runs, true));
    try {
        (void)failing.personMask(FrameView::of(*frame));
        ADD_FAILURE() << "a failed run gave a mask";
    } catch (const PersonSegmentationException& error) {
        EXPECT_EQ(error.code(), PersonSegmentationError::inferenceFailed);
    }

    runs = 0;
    SequenceRequestHandler handler(std::make_unique<RedIsPersonModel>(runs));
    FrameView broken = FrameView::of(*frame);
    broken.bytesPerRow = 8;
    try {
        (void)handler.personMask(broken);
        ADD_FAILURE() << "a broken frame gave a mask";
    } catch (const PersonSegmentationException& error) {
        EXPECT_EQ(error.code(), PersonSegmentationError::invalidFrame);
    }
    EXPECT_EQ(runs, 0);

    SequenceRequestHandler empty(nullptr);
    try {
        (void)empty.personMask(FrameView::of(*frame));
        ADD_FAILURE() << "a handler without a network gave a mask";
    } catch (const PersonSegmentationException& error) {
        EXPECT_EQ(error.code(), PersonSegmentationError::inferenceFailed);
    }

    const auto oneComponent = platform::gpu::PixelBuffer::create(8, 8, platform::gpu::PixelBufferFormat::oneComponent8);
    try {
        (void)FrameView::of(*oneComponent);
        ADD_FAILURE() << "a one-component buffer was taken as a frame";
    } catch (const PersonSegmentationException& error) {
        EXPECT_EQ(error.code(), PersonSegmentationError::unsupportedPixelFormat);
    }
}

} // namespace
} // namespace person_segmentation
