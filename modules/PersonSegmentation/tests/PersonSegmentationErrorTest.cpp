#include "PersonSegmentation/PersonSegmentationError.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace person_segmentation {
namespace {

TEST(PersonSegmentationError, MessagesNameTheCase)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { describe(PersonSegmentationError::invalidFrame), "invalidFrame" },
        { describe(PersonSegmentationError::unsupportedPixelFormat), "unsupportedPixelFormat" },
        { describe(PersonSegmentationError::unreadableImage), "unreadableImage" },
        { describe(PersonSegmentationError::inferenceFailed), "inferenceFailed" },
        { describe(PersonSegmentationImageMaskError::unsupported), "unsupported" },
        { describe(PersonSegmentationImageMaskError::nilPixelBuffer), "nilPixelBuffer" },
        { describe(ForegroundInstanceImageMaskError::unsupported), "unsupported" },
        { describe(ForegroundInstanceImageMaskError::noResultsFound), "noResultsFound" },
    };
    for (const auto& [message, name] : cases) {
        EXPECT_NE(message.find(name), std::string::npos) << message;
    }
}

} // namespace
} // namespace person_segmentation
