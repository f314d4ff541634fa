#include "PersonSegmentation/ImageMasks.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "PersonSegmentation/SequenceRequestHandler.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace person_segmentation {
namespace {

// What a completion was called with, when it is called before the function returns.
struct ImmediateOutcome {
    int calls = 0;
    std::shared_ptr<platform::gpu::PixelBuffer> mask;
    std::exception_ptr error;

    ImageMaskCompletion completion()
    {
        return [this](std::shared_ptr<platform::gpu::PixelBuffer> m, std::exception_ptr e) {
            ++calls;
            mask = std::move(m);
            error = std::move(e);
        };
    }
};

template <typename Exception>
std::optional<typename std::remove_cvref_t<decltype(std::declval<Exception>().code())>> codeOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& exception) {
        return exception.code();
    } catch (...) {
        return std::nullopt;
    }
}

TEST(ImageMasks, SubjectMaskIsUnsupported)
{
    ImmediateOutcome outcome;
    foregroundInstanceImageMask(QUrl::fromLocalFile("/nonexistent.png"), outcome.completion());
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.mask);
    EXPECT_EQ(
        codeOf<ForegroundInstanceImageMaskException>(outcome.error), ForegroundInstanceImageMaskError::unsupported);
}

#if !PLUMO_PERSON_SEGMENTATION_BUNDLED
TEST(ImageMasks, WithoutTheModelEverythingAnswersUnsupported)
{
    EXPECT_FALSE(isPersonSegmentationAvailable());
    EXPECT_FALSE(makePersonSegmentationHandler());
    ImmediateOutcome outcome;
    personSegmentationImageMask(QUrl::fromLocalFile("/nonexistent.png"), outcome.completion());
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.mask);
    EXPECT_EQ(
        codeOf<PersonSegmentationImageMaskException>(outcome.error), PersonSegmentationImageMaskError::unsupported);
}
#endif

} // namespace
} // namespace person_segmentation
