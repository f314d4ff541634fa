#include "PictureLayer.hpp"
#include "ToolsFakes.hpp"
#include "ToolsFixtures.hpp"
#include "ToolsHostStage.hpp"
#include "ToolsStage.hpp"

#include <ComposerTools/ChromaTool.hpp>
#include <ComposerTools/ChromaToolViewController.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/CropTool.hpp>
#include <ComposerTools/CropToolViewController.hpp>
#include <ComposerTools/MaskTool.hpp>
#include <ComposerTools/MaskToolViewController.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <Camera/Camera.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Presentation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceFollowing.hpp>
#include <AppearanceScreenshots.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <GestureDriving.hpp>
#include <SettleEvents.hpp>

#include <QApplication>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using composer_tools_test::FakeGlobalRenderer;
using composer_tools_test::FakeTool;
using composer_tools_test::FakeTools;
using composer_tools_test::HostStage;
using composer_tools_test::imageLayer;
using composer_tools_test::RecordingWorker;
using composer_tools_test::ToolsStage;
using Operation = ComposedElementToolUndoOperation;

TEST(ComposerToolsViewControllerTest, OpensOnTheRequestedToolWithItsPanelGesturesAndOptions)
{
    HostStage stage;
    EXPECT_EQ(stage.host->activeToolType(), ComposedElementToolType::chroma);
    EXPECT_TRUE(stage.host->toolButtons()[0]->isSelected());
    EXPECT_FALSE(stage.host->toolButtons()[1]->isSelected());
    EXPECT_TRUE(stage.panelShown(*stage.tools.chroma));
    EXPECT_FALSE(stage.panelShown(*stage.tools.crop));
    EXPECT_FALSE(stage.panelShown(*stage.tools.mask));
    EXPECT_EQ(stage.tools.chroma->tap.view(), stage.host->canvasViewController()->overlayView());
    EXPECT_EQ(stage.host->canvasViewController()->rendererOptions.rawValue(), 12);
    EXPECT_EQ(stage.tools.chroma->calls, std::vector<std::string> { "willActivate" });
    ASSERT_FALSE(stage.worker->renders.empty());
    EXPECT_EQ(stage.worker->renders.back().options.rawValue(), 12);
    EXPECT_DOUBLE_EQ(stage.worker->renders.back().localTick, 30);
}

TEST(ComposerToolsViewControllerTest, ClickingToolButtonsSwitchesToolsAndTheirOverlay)
{
    HostStage stage;
    OverlayView* overlay = stage.host->canvasViewController()->overlayView();
    stage.click(stage.host->toolButtons()[1]);
    EXPECT_EQ(stage.host->activeToolType(), ComposedElementToolType::crop);
    EXPECT_EQ(stage.tools.chroma->calls, (std::vector<std::string> { "willActivate", "didDeactivate" }));
    EXPECT_EQ(stage.tools.chroma->tap.view(), nullptr);
    EXPECT_EQ(stage.tools.crop->tap.view(), overlay);
    EXPECT_EQ(overlay->drawingDelegate, stage.tools.crop);
    EXPECT_TRUE(stage.panelShown(*stage.tools.crop));
    EXPECT_FALSE(stage.panelShown(*stage.tools.chroma));
    EXPECT_EQ(stage.worker->renders.back().options.rawValue(), 14);
    EXPECT_GT(stage.tools.crop->overlayDraws, 0);

    // The active tool's button again: nothing changes.
    stage.click(stage.host->toolButtons()[1]);
    EXPECT_EQ(stage.tools.crop->calls, std::vector<std::string> { "willActivate" });
    EXPECT_TRUE(stage.host->toolButtons()[1]->isSelected());

    // Back to a tool without an overlay: the crop's delegate is gone, the whole layer shows again.
    stage.click(stage.host->toolButtons()[0]);
    EXPECT_EQ(overlay->drawingDelegate, nullptr);
    EXPECT_EQ(stage.host->canvasViewController()->rendererOptions.rawValue(), 12);
    EXPECT_FALSE(stage.host->toolButtons()[1]->isSelected());
}

struct KeyCase {
    int key;
    ComposedElementToolType tool;
};

TEST(ComposerToolsViewControllerTest, NumberKeysSelectTools)
{
    HostStage stage;
    for (const KeyCase c : { KeyCase { Qt::Key_3, ComposedElementToolType::mask },
             KeyCase { Qt::Key_2, ComposedElementToolType::crop }, KeyCase { Qt::Key_1, ComposedElementToolType::chroma } }) {
        stage.key(c.key);
        EXPECT_EQ(stage.host->activeToolType(), c.tool) << c.key;
    }
}

using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

struct ControlKeyCase {
    const char* name;
    // The tool whose panel shows the controls, and the controls clicked on it in turn.
    ComposedElementToolType panel;
    std::function<std::vector<QWidget*>(const ToolsStage&)> controls;
    Keys keys;
    std::function<bool(const ToolsStage&)> done;
};

// A screen that holds the keyboard and answers Ctrl+Z from anywhere in it, as the editor does.
class KeyboardHolder : public platform::ui::ViewController {
public:
    int undos = 0;

protected:
    void viewDidLoad() override
    {
        view()->setFocusPolicy(Qt::StrongFocus);
        auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), view());
        undo->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(undo, &QShortcut::activated, this, [this] { ++undos; });
    }
};

// The screen's keys, pressed as the window hands them on, once controls of a tool's panel were clicked on the screen
// presented over a screen that held the keyboard, as the editor presents it. A control that takes the keyboard and
// then hides with its panel must not hand it to the screen below.
TEST(ComposerToolsViewControllerTest, ItsKeysWorkWhicheverControlHasTheKeyboard)
{
    const platform::testing::FocusLock focus;
    using Type = ComposedElementToolType;
    const auto active
        = [](Type type) { return [type](const ToolsStage& stage) { return stage.host->activeToolType() == type; }; };
    const auto enabledSwitch = [](const ToolsStage& stage) {
        return std::vector<QWidget*> { stage.tool<ChromaTool>().panel()->enabledSwitch() };
    };
    const auto keyed = [](const ToolsStage& stage) { return stage.storedFilter().has_value(); };
    const Keys away { { Qt::Key_2, {} }, { Qt::Key_Z, Qt::ControlModifier }, { Qt::Key_3, {} } };
    const std::vector<ControlKeyCase> cases {
        { "2 opens the crop tool", Type::chroma, enabledSwitch, { { Qt::Key_2, {} } }, active(Type::crop) },
        { "3 opens the mask tool", Type::chroma, enabledSwitch, { { Qt::Key_3, {} } }, active(Type::mask) },
        { "1 comes back to the chroma tool", Type::chroma, enabledSwitch, { { Qt::Key_3, {} }, { Qt::Key_1, {} } },
            active(Type::chroma) },
        { "Ctrl+Z takes the switch back", Type::chroma, enabledSwitch, { { Qt::Key_Z, Qt::ControlModifier } },
            [keyed](const ToolsStage& stage) { return !keyed(stage); } },
        { "Ctrl+Shift+Z puts it again", Type::chroma, enabledSwitch,
            { { Qt::Key_Z, Qt::ControlModifier }, { Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier } }, keyed },
        { "Return is Done", Type::chroma, enabledSwitch, { { Qt::Key_Return, {} } },
            [](const ToolsStage& stage) { return stage.results.size() == 1; } },
        { "the sensitivity slider, then 2, Ctrl+Z and 3", Type::chroma,
            [](const ToolsStage& stage) {
                const auto& panel = stage.tool<ChromaTool>().panel();
                return std::vector<QWidget*> { panel->enabledSwitch(), panel->sensitivitySlider() };
            },
            away, active(Type::mask) },
        { "the colour slider, then 2, Ctrl+Z and 3", Type::chroma,
            [](const ToolsStage& stage) {
                const auto& panel = stage.tool<ChromaTool>().panel();
                return std::vector<QWidget*> { panel->enabledSwitch(), panel->colorSlider() };
            },
            away, active(Type::mask) },
        { "the crop's Reset button, then 1, Ctrl+Z and 3", Type::crop,
            [](const ToolsStage& stage) {
                return std::vector<QWidget*> { stage.tool<CropTool>().panel()->resetButton() };
            },
            { { Qt::Key_1, {} }, { Qt::Key_Z, Qt::ControlModifier }, { Qt::Key_3, {} } }, active(Type::mask) },
        { "a mask subtool in the list, then Clear, 1, Ctrl+Z and 2", Type::mask,
            [](const ToolsStage& stage) {
                const auto& panel = stage.tool<MaskTool>().panel();
                return std::vector<QWidget*> { panel->toolButtons().back().data(), panel->clearButton()->button() };
            },
            { { Qt::Key_1, {} }, { Qt::Key_Z, Qt::ControlModifier }, { Qt::Key_2, {} } }, active(Type::crop) },
    };
    for (const ControlKeyCase& c : cases) {
        ToolsStage stage(composer_tools_test::pictureLayer(composer_tools_test::quarters()), QSize(1024, 768), c.panel);
        // The stage shows the screen alone; here it is presented over a screen that has the keyboard.
        stage.window.setRootViewController(nullptr);
        auto holder = std::make_shared<KeyboardHolder>();
        stage.window.setRootViewController(holder);
        ASSERT_TRUE(platform::testing::showActive(stage.window)) << c.name;
        holder->view()->setFocus();
        stage.host->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
        holder->present(stage.host, false, [&stage] { stage.host->didPresent(); });
        stage.settle();
        for (QWidget* control : c.controls(stage)) {
            ASSERT_TRUE(control != nullptr && control->isVisible() && control->isEnabled()) << c.name;
            QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, {},
                control->mapTo(control->window(), control->rect().center()));
            stage.settle();
        }
        if (c.panel == Type::chroma) {
            ASSERT_TRUE(keyed(stage)) << c.name << ": the Enabled switch keys the layer";
        }
        for (const auto& [key, modifiers] : c.keys) {
            QTest::keyClick(stage.window.windowHandle(), key, modifiers);
            stage.settle();
        }
        EXPECT_TRUE(c.done(stage)) << c.name;
        EXPECT_EQ(holder->undos, 0) << c.name;

        // Once the screen goes, the keyboard is back with the screen below (asked of the window: another test's
        // window on the display may have taken the activation meanwhile).
        holder->dismiss(false);
        stage.settle();
        EXPECT_EQ(stage.window.focusWidget(), holder->view()) << c.name;
    }
}

TEST(ComposerToolsViewControllerTest, UndoAndRedoReachOnlyTheActiveTool)
{
    HostStage stage;
    stage.tools.chroma->canUndo.accept(true);
    stage.tools.mask->canRedo.accept(true);
    stage.key(Qt::Key_Z, Qt::ControlModifier);
    stage.click(stage.host->upperToolViewController()->undoButton());
    stage.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stage.tools.chroma->operations, (std::vector<Operation> { Operation::undo, Operation::undo, Operation::redo }));
    stage.key(Qt::Key_3);
    stage.click(stage.host->upperToolViewController()->redoButton());
    EXPECT_EQ(stage.tools.mask->operations, std::vector<Operation> { Operation::redo });
    EXPECT_TRUE(stage.tools.crop->operations.empty());
    EXPECT_EQ(stage.tools.chroma->operations.size(), 3u);
}

TEST(ComposerToolsViewControllerTest, WithoutAnActiveToolUndoSendsNothing)
{
    HostStage stage(std::nullopt);
    EXPECT_FALSE(stage.host->activeToolType());
    stage.key(Qt::Key_Z, Qt::ControlModifier);
    stage.host->forwardUndoOperation(Operation::redo);
    for (const auto& tool : stage.tools.all()) {
        EXPECT_TRUE(tool->operations.empty());
        EXPECT_TRUE(tool->calls.empty());
    }
}

TEST(ComposerToolsViewControllerTest, TheUndoButtonFollowsTheActiveToolsStack)
{
    HostStage stage;
    platform::ui::Button* undo = stage.host->upperToolViewController()->undoButton();
    stage.tools.chroma->canUndo.accept(true);
    EXPECT_TRUE(undo->isEnabled());
    stage.key(Qt::Key_2);
    EXPECT_FALSE(undo->isEnabled());
    stage.tools.chroma->canUndo.accept(false);
    stage.tools.chroma->canUndo.accept(true);
    EXPECT_FALSE(undo->isEnabled());
    stage.tools.crop->canUndo.accept(true);
    EXPECT_TRUE(undo->isEnabled());
}

TEST(ComposerToolsViewControllerTest, ToolEditsReachTheStoreWhetherActiveOrNot)
{
    HostStage stage;
    stage.tools.mask->edits.onNext({ [](const model::ComposedElement& layer) {
                                        model::ComposedElement next = layer;
                                        next.audioLevel = 0.5F;
                                        return next;
                                    },
        ComposedElementToolRefreshType::render });
    EXPECT_FLOAT_EQ(stage.host->store()->model().document.composedElement.audioLevel, 0.5F);
    EXPECT_EQ(stage.host->store()->action(),
        ControllerAction::composedElementUpdated(ComposedElementToolRefreshType::render));
}

struct DoneCase {
    const char* name;
    std::optional<float> chroma;
    std::optional<float> crop;
    std::optional<float> mask;
    std::optional<float> level;
};

TEST(ComposerToolsViewControllerTest, DoneFoldsEveryToolOnceInOrder)
{
    const std::vector<DoneCase> cases {
        { "nothing changed", {}, {}, {}, {} },
        { "one tool, never active", {}, {}, 3, 13 },
        { "every tool", 1, 2, 3, 1123 },
    };
    for (const DoneCase& c : cases) {
        HostStage stage;
        stage.tools.chroma->level = c.chroma;
        stage.tools.crop->level = c.crop;
        stage.tools.mask->level = c.mask;
        stage.click(stage.host->upperToolViewController()->doneButton());
        stage.click(stage.host->upperToolViewController()->doneButton());
        stage.key(Qt::Key_Return);
        ASSERT_EQ(stage.results.size(), 1u) << c.name;
        EXPECT_TRUE(stage.completed) << c.name;
        ASSERT_EQ(stage.results[0].has_value(), c.level.has_value()) << c.name;
        if (c.level) {
            EXPECT_FLOAT_EQ(stage.results[0]->audioLevel, *c.level) << c.name;
        }
        for (const auto& tool : stage.tools.all()) {
            EXPECT_EQ(std::count(tool->calls.begin(), tool->calls.end(), "update"), 1) << c.name;
        }
    }
}

TEST(ComposerToolsViewControllerTest, ReturnIsDone)
{
    HostStage stage;
    stage.tools.crop->level = 4;
    stage.key(Qt::Key_Return);
    ASSERT_EQ(stage.results.size(), 1u);
    EXPECT_FLOAT_EQ(stage.results[0]->audioLevel, 14);
}

struct SizeCase {
    const char* name;
    QSize window;
    double upper;
    double panel;
    double leading;
    double offset;
    bool toggleVisible;
    bool compactRegularSpacers;
};

TEST(ComposerToolsViewControllerTest, SizeClassesArrangeThePanelAndTheStrip)
{
    const std::vector<SizeCase> cases {
        { "regular", QSize(1024, 768), 44, 56, 0, 0, false, false },
        { "compact width", QSize(375, 700), 44, 102, 0, 0, false, true },
        { "compact height", QSize(800, 400), 44, 56, 60, 45, true, false },
    };
    for (const SizeCase& c : cases) {
        HostStage stage(ComposedElementToolType::chroma, c.window);
        EXPECT_EQ(stage.host->upperToolHeight(), c.upper) << c.name;
        EXPECT_EQ(stage.host->lowerToolHeight(), c.panel) << c.name;
        EXPECT_EQ(stage.host->lowerToolLeading(), c.leading) << c.name;
        EXPECT_EQ(stage.host->timelineOffset(), c.offset) << c.name;
        EXPECT_EQ(stage.host->timelineToggleButton()->isVisible(), c.toggleVisible) << c.name;
        EXPECT_EQ(stage.host->upperToolViewController()->usesCompactRegularSpacers(), c.compactRegularSpacers)
            << c.name;
        const QRect panel = stage.host->lowerToolContainerView()->geometry();
        EXPECT_EQ(panel.height(), c.panel) << c.name;
        EXPECT_EQ(panel.left(), c.leading) << c.name;
        EXPECT_EQ(stage.host->timelineViewController()->view()->geometry().top(),
            c.window.height() - 45 + static_cast<int>(c.offset))
            << c.name;
        // The tool buttons end 8 points in from the bar's end, 54 wide, 1 apart.
        const auto& buttons = stage.host->toolButtons();
        EXPECT_EQ(buttons[2]->mapTo(stage.host->view(), QPoint(buttons[2]->width(), 0)).x(), c.window.width() - 8)
            << c.name;
        EXPECT_EQ(buttons[1]->x() - buttons[0]->x(), 55) << c.name;
    }
    // Growing out of compact height shows the strip and puts the toggle away.
    HostStage stage(ComposedElementToolType::chroma, QSize(800, 400));
    stage.window.resize(1024, 768);
    stage.settle();
    EXPECT_EQ(stage.host->timelineOffset(), 0);
    EXPECT_FALSE(stage.host->timelineToggleButton()->isVisible());
    // Turning a wide window into a phone-shaped one swaps the toolbar's spacers.
    stage.window.resize(375, 700);
    stage.settle();
    EXPECT_TRUE(stage.host->upperToolViewController()->usesCompactRegularSpacers());
    EXPECT_NEAR(stage.host->upperToolViewController()->resetViewButton()->x(), 14.75, 1);
}

TEST(ComposerToolsViewControllerTest, AShortTapRevealsTheStripAndAHeldPressOnlyWhileHeld)
{
    HostStage stage(ComposedElementToolType::chroma, QSize(800, 400));
    QWidget* toggle = stage.host->timelineToggleButton();
    const auto idle = [&] { return stage.waitFor([] { return platform::ui::Animator::runningCount() == 0; }); };

    QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(30, 20), 100);
    ASSERT_TRUE(idle());
    EXPECT_EQ(stage.host->timelineOffset(), 0);

    // Shown: a tap hides it again.
    QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(30, 20), 100);
    ASSERT_TRUE(idle());
    EXPECT_EQ(stage.host->timelineOffset(), 45);

    QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_TRUE(idle());
    EXPECT_EQ(stage.host->timelineOffset(), 0);
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(30, 20), 500);
    ASSERT_TRUE(idle());
    EXPECT_EQ(stage.host->timelineOffset(), 45);
}

TEST(ComposerToolsViewControllerTest, DraggingTheStripShowsTheProjectThenTheLayer)
{
    HostStage stage;
    QWidget* strip = stage.host->timelineViewController()->view();
    const QPoint from = strip->mapTo(&stage.window, QPoint(700, 20));
    const QPoint to = strip->mapTo(&stage.window, QPoint(500, 20));
    QWindow* handle = stage.window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(handle, from + (to - from) * step / 6, 16);
    }
    stage.settle();
    EXPECT_TRUE(stage.host->canvasViewController()->isGlobalRender());
    ASSERT_FALSE(stage.global->calls.empty());
    EXPECT_EQ(stage.global->calls.front(), "attach");
    EXPECT_EQ(stage.global->attachedLayer, stage.layer.id);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 600);
    ASSERT_TRUE(stage.waitFor([&] { return !stage.host->store()->model().hasScratch(); }));
    stage.settle();
    EXPECT_EQ(stage.global->calls.back(), "detach");
    EXPECT_FALSE(stage.host->canvasViewController()->isGlobalRender());
    const std::int64_t tick = stage.host->store()->model().document.playheadTick;
    EXPECT_GT(tick, 30);
    // The picture's worker is sought to the new tick before the layer is drawn there.
    stage.worker->finishSeeks();
    stage.settle();
    EXPECT_DOUBLE_EQ(stage.worker->renders.back().localTick, static_cast<double>(tick));
}

TEST(ComposerToolsViewControllerTest, DoneOnACameraLayerLetsGoOfTheCameraFirst)
{
    HostStage stage;
    stage.layer = composer_tools_test::cameraLayer(600);
    stage.layer.worker = stage.worker;
    stage.host = std::make_shared<ComposerToolsViewController>(ComposedElementToolType::chroma, stage.layer, 0,
        stage.global, QSizeF(1280, 720), stage.tools.factory(), TimelineThumbnailSource {});
    bool attachedAtResult = true;
    stage.host->observable()
        .subscribe([&](const std::optional<model::ComposedElement>&) {
            attachedAtResult = camera::Camera::shared().isRenderableViewAttached(
                stage.host->canvasViewController()->metalView());
        })
        .disposed(stage.bag);
    stage.window.setRootViewController(stage.host);
    stage.host->didPresent();
    stage.settle();
    EXPECT_TRUE(camera::Camera::shared().isRenderableViewAttached(stage.host->canvasViewController()->metalView()));
    stage.click(stage.host->upperToolViewController()->doneButton());
    EXPECT_FALSE(attachedAtResult);
}

TEST(ComposerToolsViewControllerTest, CtrlZeroResetsTheView)
{
    HostStage stage;
    platform::ui::testing::ctrlWheel(stage.host->canvasViewController()->overlayView(), QPoint(300, 200), 2);
    ASSERT_TRUE(stage.waitFor([&] { return !stage.host->store()->model().hasScratch(); }));
    EXPECT_GT(stage.host->store()->model().document.viewScale, 1);
    stage.key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(stage.host->store()->model().document.viewScale, 1);
    EXPECT_EQ(stage.host->store()->model().document.viewCenter, QPointF(0, 0));
}

TEST(ComposerToolsViewControllerTest, TheTransitionPutsTheLayerWhereTheCanvasFitsIt)
{
    HostStage stage;
    const QTransform target = stage.host->transitionTargetTransform();
    const QRect canvas(stage.host->canvasViewController()->view()->mapTo(stage.host->view(), QPoint(0, 0)),
        stage.host->canvasViewController()->view()->size());
    const QPointF centre = target.map(QPointF(0, 0));
    EXPECT_NEAR(centre.x(), QRectF(canvas).center().x(), 1e-9);
    EXPECT_NEAR(centre.y(), QRectF(canvas).center().y(), 1e-9);
    EXPECT_NEAR(target.m11(), stage.host->canvasViewController()->renderScale(), 1e-9);
    const auto element = stage.host->animatedTransitioningElement();
    ASSERT_TRUE(element && element->asComposedElement());
    EXPECT_NE(element->asComposedElement()->id, stage.layer.id);
    EXPECT_EQ(element->asComposedElement()->worker, stage.layer.worker);
    stage.host->animatedTransitioningWillBegin(false);
    EXPECT_FALSE(stage.host->canvasViewController()->view()->isVisible());
}

struct ShotCase {
    const char* name;
    QSize size;
    std::optional<ComposedElementToolType> tool;
};

TEST(ComposerToolsViewControllerTest, TheBarsAndTheStripFollowTheAppearanceWhileOpen)
{
    EXPECT_TRUE(platform::ui::testing::followsAppearance([] {
        auto stage = std::make_shared<HostStage>();
        const HostStage* shown = stage.get();
        return platform::ui::testing::OpenedScreen { stage, [shown] {
            QWidget* toolBar = shown->host->toolButtons().front()->parentWidget()->parentWidget();
            return std::vector<QImage> { shown->host->upperToolViewController()->view()->grab().toImage(),
                toolBar->grab().toImage(), shown->host->timelineToggleButton()->grab().toImage(),
                platform::ui::testing::swatch(
                    shown->host->timelineViewController()->view()->palette().color(QPalette::Window)) };
        } };
    }));
}

TEST(ComposerToolsViewControllerTest, Screenshots)
{
    const std::vector<ShotCase> cases {
        { "composer-tools-regular", QSize(1024, 768), ComposedElementToolType::crop },
        { "composer-tools-compact-width", QSize(375, 700), ComposedElementToolType::mask },
        { "composer-tools-compact-height", QSize(800, 400), ComposedElementToolType::chroma },
    };
    for (const ShotCase& c : cases) {
        std::vector<QImage> images;
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            HostStage stage(c.tool, c.size);
            stage.waitFor([&] {
                const auto& tiles = stage.host->timelineViewController()->thumbnailViews();
                return !tiles.empty() && tiles.front()->image().has_value();
            });
            stage.settle();
            const QImage image = stage.window.grab().toImage();
            const bool light = appearance == platform::ui::Appearance::light;
            image.save(platform::testing::artifactPath(
                QString::fromLatin1(c.name) + (light ? QStringLiteral("-light.png") : QStringLiteral("-dark.png"))));
            images.push_back(image);
        }
        EXPECT_NE(images[0], images[1]) << c.name;
    }
}

} // namespace
} // namespace composer_tools
