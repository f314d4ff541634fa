// The canvas's tool panels as the store's tool selections and the tool buttons' toggles reach them, on a canvas
// hosted on its own with a store the test feeds.
#include "DocumentFixtures.hpp"

#include <Drawing/CanvasViewController.hpp>
#include <Drawing/DrawingStore.hpp>
#include <Drawing/LowerToolViewController.hpp>

#include <AppSettings/AppSettings.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Relays.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/WindowHost.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace drawing;
using namespace drawing_test;
using model::DrawingToolType;

// Runs the main queue's work and the panels' slides until neither has anything left: a hide followed by a show
// has then shown the panel again.
void settle(platform::ui::ManualAnimationClock& clock)
{
    do {
        platform::async::MainQueue::drain();
        clock.runUntilIdle();
        platform::async::MainQueue::drain();
    } while (platform::ui::Animator::runningCount() > 0);
}

DrawingReducer selecting(DrawingToolType tool)
{
    return [tool](const DrawingModel& model) {
        DrawingModel next { model.document, {}, std::nullopt };
        next.document.selectedTool = tool;
        return std::optional(DrawingState { std::move(next), DrawingAction::selectedToolModified });
    };
}

// A canvas in a window with a button under it for every tool with a panel, fed by `reducers` and by the buttons'
// toggles in `toggles`.
struct HostedCanvas {
    HostedCanvas()
        : host(std::make_shared<platform::ui::ViewController>())
    {
        QWidget* root = host->view();
        std::map<DrawingToolType, DrawingToolButtonAnchors> anchors;
        for (const auto tool : { DrawingToolType::brush, DrawingToolType::polygon, DrawingToolType::rectangle }) {
            auto* button = new platform::ui::Button(root);
            button->setGeometry(100 + 60 * static_cast<int>(anchors.size()), 540, 44, 44);
            anchors.emplace(tool,
                DrawingToolButtonAnchors { platform::ui::XAxisAnchor { button },
                    platform::ui::YAxisAnchor { button, platform::ui::YAxisAnchor::Edge::top } });
        }
        colorButton = new platform::ui::Button(root);
        colorButton->setGeometry(400, 540, 44, 44);
        canvas = std::make_shared<CanvasViewController>(std::make_shared<DrawingLoadableMap>(), anchors,
            std::vector { toggles.asObservable() }, colorButton, app_settings::AppSettings::shared(), false);
        auto inputs = canvas->stateObservables();
        inputs.push_back(reducers.asObservable());
        auto document = documentWith({});
        document.selectedTool = DrawingToolType::brush;
        store = makeDrawingStore(document, inputs, makeDrawingUndoStack());
        canvas->setStore(store);
        window.setRootViewController(host);
        window.resize(800, 600);
        auto* container = new QWidget(root);
        container->setGeometry(0, 0, 800, 520);
        host->embedChild(canvas, container);
        canvas->view()->setGeometry(container->rect());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    }

    platform::ui::ManualAnimationClock clock;
    platform::reactive::PublishRelay<DrawingReducer> reducers;
    platform::reactive::PublishRelay<DrawingToolType> toggles;
    std::shared_ptr<platform::ui::ViewController> host;
    platform::ui::Button* colorButton = nullptr;
    std::shared_ptr<CanvasViewController> canvas;
    std::shared_ptr<DrawingStore> store;
    platform::ui::WindowHost window;
};

TEST(CanvasToolPanels, ASelectionShowsTheToolsPanelUnlessItWasShownAlready)
{
    const struct {
        const char* name;
        DrawingToolType selected;
        bool brushShown;
        bool polygonShown;
    } cases[] = {
        { "another tool with a panel", DrawingToolType::polygon, false, true },
        { "a tool without a panel", DrawingToolType::rectangle, false, false },
        { "the tool whose panel is shown", DrawingToolType::brush, false, false },
    };
    for (const auto& c : cases) {
        HostedCanvas hosted;
        auto* brush = hosted.canvas->toolPropertiesViewController(DrawingToolType::brush);
        auto* polygon = hosted.canvas->toolPropertiesViewController(DrawingToolType::polygon);
        ASSERT_NE(brush, nullptr);
        ASSERT_NE(polygon, nullptr);
        hosted.toggles.accept(DrawingToolType::brush);
        settle(hosted.clock);
        ASSERT_TRUE(brush->isVisible()) << c.name << ": the toggle shows the selected tool's panel";

        hosted.reducers.accept(selecting(c.selected));
        ASSERT_EQ(hosted.store->model().document.selectedTool, c.selected) << c.name;
        settle(hosted.clock);
        EXPECT_EQ(polygon->isVisible(), c.polygonShown) << c.name;
        EXPECT_EQ(brush->isVisible(), c.brushShown) << c.name;
    }
}

} // namespace
