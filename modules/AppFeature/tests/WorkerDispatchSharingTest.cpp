// Every service that makes workers makes them through the application's one dispatch, so no screen can end up
// with workers wired differently from the rest.
#include <AppFeature/ApplicationEnvironment.hpp>

#include <ComposedElementToolsView/ComposedElementPasteboard.hpp>
#include <HelpView/TutorialSetUp.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/ElementThumbnails.hpp>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationWorkerDispatch, PackagesTutorialsThumbnailsAndTheLayerClipboardShareIt)
{
    const codable::ElementKindDispatch* shared = worker::WorkerDispatch::shared().get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(worker::WorkerDispatch::shared().get(), shared) << "made again on a second call";

    EXPECT_EQ(&app_feature::standardPackageServices().dispatch, shared) << "packages";
    EXPECT_EQ(help_view::TutorialSetUp::standard().dispatch.get(), shared) << "tutorials";
    EXPECT_EQ(worker::ThumbnailServices::standard().dispatch.get(), shared) << "thumbnails";
    EXPECT_EQ(&composed_element_tools_view::LayerPasteboardServices::standard().dispatch, shared)
        << "the layer clipboard";
}

} // namespace
