#include <ComposerView/ComposerError.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using composer_view::ComposerError;

// The chains print the case name; the cases keep their order, which their raw values follow.
TEST(ComposerErrorTest, CasesInOrderDescribeThemselvesByName)
{
    const std::vector<std::string> names = { "assetNotFound", "createCGImageFromCVPixelBufferFailed",
        "defaultProjectThumbnailNotFound", "nilAssetLocator", "nilCameraMovieWriterManager", "nilDrawingManager",
        "nilDrawingTimelineViewController", "nilImage", "nilRenderer", "nilSelectedComposedElement", "nilSelf",
        "nilTextEditorToolViewController", "nilToolManager", "nilTransitionAnimator", "nilVideoURL", "nilViewModel",
        "operationCanceled", "offscreenRendererPrepareFailed", "offscreenRendererRenderFailed", "unknownError" };
    for (std::size_t raw = 0; raw < names.size(); ++raw) {
        EXPECT_EQ(describe(static_cast<ComposerError>(raw)), names[raw]) << raw;
    }
    EXPECT_EQ(describe(ComposerError::unknownError), names.back());
}

TEST(ComposerErrorTest, ExceptionCarriesCaseAndPrintsItsName)
{
    const composer_view::ComposerException error(ComposerError::nilSelf);
    EXPECT_EQ(error.code(), ComposerError::nilSelf);
    EXPECT_STREQ(error.what(), "nilSelf");
    EXPECT_EQ(error, composer_view::ComposerException(ComposerError::nilSelf));
    EXPECT_FALSE(error == composer_view::ComposerException(ComposerError::unknownError));
}

} // namespace
