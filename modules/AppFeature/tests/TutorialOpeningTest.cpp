#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/MainNavigationController.hpp>

#include "ApplicationServicesOnce.hpp"

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <ComposerView/TimelineThumbnailView.hpp>
#include <ComposerView/TimelineViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <HelpView/TutorialDescriptionViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>
#include <HelpView/TutorialManager.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>

#include <PersistentStore/PersistentStore.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <SampleProjects/SampleProjects.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace {

using app_feature::MainNavigationController;
using composer_view::ComposerViewController;
using Kind = model::ComposableElementWrapper::Kind;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(
        [&condition] {
            QApplication::processEvents();
            return condition();
        },
        std::chrono::seconds(60));
}

// The project's frame as the canvas shows it, and the shipped backdrop: the backdrop fills the frame and the drawing
// covers it where it stands. Points are fractions of the frame; the drawing stands at `drawing`.
::testing::AssertionResult showsBackdropAndDrawing(const QImage& frame, const QImage& backdrop, QPointF drawing)
{
    if (frame.isNull() || backdrop.isNull()) {
        return ::testing::AssertionFailure() << "no picture to compare";
    }
    const auto at = [](const QImage& image, QPointF point) {
        return QPoint(std::min(image.width() - 1, static_cast<int>(point.x() * image.width())),
            std::min(image.height() - 1, static_cast<int>(point.y() * image.height())));
    };
    constexpr int tolerance = 40;
    for (const double x : { 0.1, 0.3, 0.5, 0.7, 0.9 }) {
        for (const double y : { 0.15, 0.5, 0.85 }) {
            const QPointF point(x, y);
            if (std::hypot(point.x() - drawing.x(), point.y() - drawing.y()) < 0.15) {
                continue;
            }
            const QPoint shown = at(frame, point);
            const QPoint expected = at(backdrop, point);
            if (!platform::testing::pixelMatches(
                    frame, shown.x(), shown.y(), QColor::fromRgba(backdrop.pixel(expected)), tolerance)) {
                return ::testing::AssertionFailure() << "the backdrop is not shown at (" << x << ", " << y << ")";
            }
        }
    }
    const QPoint shown = at(frame, drawing);
    const QPoint under = at(backdrop, drawing);
    if (platform::testing::pixelMatches(
            frame, shown.x(), shown.y(), QColor::fromRgba(backdrop.pixel(under)), tolerance)) {
        return ::testing::AssertionFailure() << "the drawing does not cover the backdrop";
    }
    return ::testing::AssertionSuccess();
}

std::vector<Kind> layerKinds(const model::CompositionDocument& document)
{
    std::vector<model::ComposedElement> layers = document.composition.composedElements;
    std::stable_sort(layers.begin(), layers.end(),
        [](const model::ComposedElement& a, const model::ComposedElement& b) { return a.layerIndex < b.layerIndex; });
    std::vector<Kind> kinds;
    for (const auto& layer : layers) {
        kinds.push_back(layer.element.kind());
    }
    return kinds;
}

// The application's own window: the gallery at the root of the main navigation, the help opened from it.
class TutorialOpening : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_feature_test::installApplicationServicesOnce(); }

    void SetUp() override
    {
        navigation = MainNavigationController::make(app_feature::standardApplicationEnvironment());
        host.setRootViewController(navigation);
        host.resize(1280, 800);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 20000));
        // A fresh home greets first: closed, as the user closes it before going to the help.
        auto& gallery = navigation->gallery();
        if (gallery.presentedViewController() != nullptr) {
            bool dismissed = false;
            gallery.dismiss(false, [&dismissed] { dismissed = true; });
            ASSERT_TRUE(waitFor([&] { return dismissed; }));
        }
    }

    void TearDown() override
    {
        if (const auto player = help_view::FloatingViewController::current()) {
            player->close();
        }
        host.setRootViewController(nullptr);
    }

    platform::ui::WindowHost host;
    std::shared_ptr<MainNavigationController> navigation;
};

TEST_F(TutorialOpening, TheKeyingTutorialOpensTheEditorOnItsPictureAndDrawing)
{
    const std::vector<help_view::Tutorial> listed = help_view::TutorialManager::shared().tutorials();
    const auto keying = std::find_if(listed.begin(), listed.end(),
        [](const help_view::Tutorial& tutorial) { return tutorial.id == QStringLiteral("keying-basics"); });
    ASSERT_NE(keying, listed.end());

    navigation->gallery().showHelp();
    help_view::TutorialIndexCollectionViewController* index = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto* help = dynamic_cast<platform::ui::NavigationController*>(navigation->gallery().presentedViewController());
        index = help ? dynamic_cast<help_view::TutorialIndexCollectionViewController*>(help->topViewController())
                     : nullptr;
        return index != nullptr && index->view()->isVisible();
    }));
    index->didSelectItem(static_cast<int>(keying - listed.begin()));
    help_view::TutorialDescriptionViewController* description = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto* help = index->navigationController();
        description
            = help ? dynamic_cast<help_view::TutorialDescriptionViewController*>(help->topViewController()) : nullptr;
        return description != nullptr && description->view()->isVisible();
    }));
    QTest::mouseClick(description->continueButton(), Qt::LeftButton);

    std::shared_ptr<ComposerViewController> editor;
    ASSERT_TRUE(waitFor([&] {
        editor = std::dynamic_pointer_cast<ComposerViewController>(navigation->viewControllers().back());
        return editor != nullptr || navigation->presentedAlert() != nullptr;
    }));
    ASSERT_EQ(navigation->presentedAlert(), nullptr) << navigation->presentedAlert()->text().toStdString();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isTutorial());
    EXPECT_TRUE(editor->isProjectTemporary());
    EXPECT_TRUE(persistent_store::PersistentStore::shared().isOpen(editor->storeIdentifier()));

    const std::vector<Kind> promised { Kind::imageElement, Kind::drawingSequence };
    EXPECT_EQ(layerKinds(editor->viewModel()->document()), promised);

    // Every layer has its row on the timeline, its tiles showing their thumbnails.
    EXPECT_TRUE(waitFor([&] {
        const auto rows = editor->timelineViewController().layerTiles();
        return rows.size() == promised.size() && std::all_of(rows.begin(), rows.end(), [](const auto& row) {
            return std::any_of(
                row.tiles.begin(), row.tiles.end(), [](const composer_view::TimelineThumbnailView* tile) {
                    return tile->width() > 0 && tile->isVisible() && tile->image().has_value();
                });
        });
    })) << "a layer's row shows no thumbnail";

    // Within the project's frame the canvas shows the backdrop, the drawing over it.
    auto* canvas = editor->canvasViewController().metalView();
    ASSERT_NE(canvas, nullptr);
    // The project's frame: canvas coordinates have their origin at its centre.
    const QSizeF size = editor->viewModel()->document().composition.canvasFrame.size();
    const QRectF inCanvas(QPointF(-size.width() / 2, -size.height() / 2), size);
    const QRectF inView = editor->canvasViewManager().canvasToViewTransform().mapRect(inCanvas);
    const QPoint origin = canvas->mapFrom(editor->canvasViewController().view(), inView.topLeft().toPoint());
    const double scale = static_cast<double>(canvas->drawableSize().width()) / canvas->width();
    const QRect inPixels(QPoint(qRound(origin.x() * scale), qRound(origin.y() * scale)),
        QSize(qRound(inView.width() * scale), qRound(inView.height() * scale)));
    ASSERT_FALSE(inPixels.isEmpty());
    const std::optional<QString> backdropFile
        = sample_projects::SampleProjects::resourceBundle().path(QStringLiteral("keying-backdrop.png"), std::nullopt);
    ASSERT_TRUE(backdropFile);
    const QImage backdrop(*backdropFile);
    // The drawing stands where its layer places its anchor, counted from the frame's centre.
    const model::CompositionDocument opened = editor->viewModel()->document();
    const auto drawingLayer
        = std::find_if(opened.composition.composedElements.begin(), opened.composition.composedElements.end(),
            [](const model::ComposedElement& layer) { return layer.element.drawingSequence() != nullptr; });
    ASSERT_NE(drawingLayer, opened.composition.composedElements.end());
    const auto* placement
        = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(drawingLayer->renderingModel.get());
    ASSERT_NE(placement, nullptr);
    const QPointF drawingCentre = placement->transform(0).map(placement->anchor());
    const QPointF drawing(
        (drawingCentre.x() - inCanvas.left()) / size.width(), (drawingCentre.y() - inCanvas.top()) / size.height());
    EXPECT_TRUE(waitFor([&] {
        return showsBackdropAndDrawing(canvas->grabFramebuffer().copy(inPixels), backdrop, drawing);
    })) << showsBackdropAndDrawing(canvas->grabFramebuffer().copy(inPixels), backdrop, drawing).message();
}

} // namespace
