// The lower tool bar: tool selection and the panel toggle, its refresh from the store, the colour disc, the three
// arrangements, its keys and its look.
#include "support/PanelHost.hpp"

#include <Drawing/DrawingTool.hpp>
#include <Drawing/LowerToolViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/reactive/Relays.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/WindowHost.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using model::DrawingToolType;
using Arrangement = LowerToolBarArrangement;

platform::ui::TraitCollection traitsOf(QSize window)
{
    return platform::ui::traitsForWindowSize(window, platform::ui::Appearance::light);
}

model::DrawingSequenceDocument documentWithTool(DrawingToolType tool, model::Color fill = model::Color::solid(Qt::red))
{
    auto document = documentWith({});
    document.selectedTool = tool;
    document.fillColor = std::move(fill);
    return document;
}

// The bar in a window of the given size, with the editor's order of subscriptions: the toggles first, then the
// store over the bar's reducers and a relay of other changes.
struct BarFixture {
    explicit BarFixture(bool advanced, QSize window = QSize(1024, 768),
        model::DrawingSequenceDocument document = documentWithTool(DrawingToolType::brush))
        : bar(std::make_shared<LowerToolViewController>(advanced))
    {
        for (const auto& toggles : bar->toggleToolPanelObservables()) {
            toggles.subscribe([this](DrawingToolType type) { toggled.push_back(type); }).disposed(bag);
        }
        auto streams = bar->stateObservables();
        streams.push_back(changes.asObservable());
        store = makeDrawingStore(document, streams, makeDrawingUndoStack());
        bar->setStore(store);
        store->stateObservable()
            .subscribe([this](const DrawingState& state) { actions.push_back(state.action); })
            .disposed(bag);
        host = std::make_shared<platform::ui::ViewController>();
        host->view()->resize(window);
        host->applyTraitCollection(traitsOf(window));
        host->embedChild(bar, host->view());
        bar->view()->setGeometry(0, window.height() - lowerToolBarHeight(bar->arrangement()), window.width(),
            lowerToolBarHeight(bar->arrangement()));
        host->view()->show();
        host->beginAppearanceTransition(true, false);
        host->endAppearanceTransition();
        bar->view()->setGeometry(0, window.height() - lowerToolBarHeight(bar->arrangement()), window.width(),
            lowerToolBarHeight(bar->arrangement()));
    }

    platform::ui::Button* button(DrawingToolType type) const { return bar->toolButtons()[*toolBarPosition(type)]; }

    std::shared_ptr<LowerToolViewController> bar;
    platform::reactive::PublishRelay<DrawingReducer> changes;
    std::shared_ptr<DrawingStore> store;
    std::shared_ptr<platform::ui::ViewController> host;
    platform::reactive::DisposeBag bag;
    std::vector<DrawingToolType> toggled;
    std::vector<DrawingAction> actions;
};

TEST(LowerToolBar, WithoutTheAdvancedToolsAllNineToolsStillHaveButtonsStreamsAndAnchors)
{
    for (const bool advanced : { false, true }) {
        SCOPED_TRACE(advanced);
        BarFixture fixture(advanced);
        EXPECT_EQ(fixture.bar->stateObservables().size(), 9U);
        EXPECT_EQ(fixture.bar->toggleToolPanelObservables().size(), 9U);
        EXPECT_EQ(fixture.bar->toolButtonAnchorMap().size(), 9U);
        for (const auto type : toolBarToolTypes()) {
            EXPECT_TRUE(fixture.bar->toolButtonAnchorMap().contains(type));
        }
        EXPECT_EQ(fixture.button(DrawingToolType::transform)->isVisible(), advanced);
        EXPECT_EQ(fixture.button(DrawingToolType::modify)->isVisible(), advanced);
        EXPECT_TRUE(fixture.button(DrawingToolType::eraser)->isVisible());
    }
}

TEST(LowerToolBar, ATapSelectsAnotherToolAndATapOnTheSelectedToolTogglesItsPanel)
{
    BarFixture fixture(true);
    fixture.changes.accept([](const DrawingModel& model) {
        ShapeToolState shape { platform::geometry::Path(), QTransform(), model::Color::solid(Qt::red) };
        return std::optional(DrawingState { DrawingModel { model.document, std::any(1), DrawingToolState(shape) },
            DrawingAction::toolParameterModified });
    });
    QTest::mouseClick(fixture.button(DrawingToolType::polygon), Qt::LeftButton);
    EXPECT_EQ(fixture.store->model().document.selectedTool, DrawingToolType::polygon);
    EXPECT_EQ(fixture.actions.back(), DrawingAction::selectedToolModified);
    EXPECT_FALSE(fixture.store->model().hasScratch());
    EXPECT_FALSE(fixture.store->model().toolState);
    EXPECT_TRUE(fixture.toggled.empty()) << "a tap on another tool selects it";
    EXPECT_TRUE(fixture.button(DrawingToolType::polygon)->isSelected());
    EXPECT_FALSE(fixture.button(DrawingToolType::brush)->isSelected());

    const std::size_t published = fixture.actions.size();
    QTest::mouseClick(fixture.button(DrawingToolType::polygon), Qt::LeftButton);
    EXPECT_EQ(fixture.actions.size(), published) << "selecting the selected tool changes nothing";
    EXPECT_EQ(fixture.toggled, std::vector<DrawingToolType> { DrawingToolType::polygon });
}

TEST(LowerToolBar, RefreshesTheToolsAndTheDiscOnlyForTheirActions)
{
    struct Case {
        DrawingAction action;
        bool tools;
        bool disc;
    };
    const Case cases[] = {
        { DrawingAction::initState, true, true },
        { DrawingAction::undo, true, true },
        { DrawingAction::fillColorPicked, true, true },
        { DrawingAction::elementSelectionModified, false, true },
        { DrawingAction::fillColorModified, false, true },
        { DrawingAction::selectedToolModified, true, false },
        { DrawingAction::drawingAdded, false, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.action.value()));
        BarFixture fixture(true);
        const QImage discBefore = fixture.bar->colorButton()->image();
        fixture.changes.accept([&](const DrawingModel& model) {
            auto document = model.document;
            document.selectedTool = DrawingToolType::fill;
            document.fillColor = model::Color::solid(Qt::green);
            return std::optional(DrawingState { DrawingModel { document, {}, std::nullopt }, test.action });
        });
        EXPECT_EQ(fixture.button(DrawingToolType::fill)->isSelected(), test.tools);
        EXPECT_EQ(fixture.button(DrawingToolType::brush)->isSelected(), !test.tools);
        EXPECT_EQ(fixture.bar->colorButton()->image() != discBefore, test.disc);
    }
}

TEST(LowerToolBar, ThePickerLeavesEveryToolUnselectedAndTheDiscIsGreyForGradientsAndClear)
{
    BarFixture fixture(true, QSize(1024, 768), documentWithTool(DrawingToolType::picker));
    const auto unselected = platform::ui::namedColor(QStringLiteral("unselectedButton"));
    ASSERT_TRUE(unselected);
    for (auto* button : fixture.bar->toolButtons()) {
        EXPECT_FALSE(button->isSelected());
        EXPECT_EQ(button->tintColor(), *unselected);
    }

    const QColor grey(142, 142, 147);
    const model::Color gradient = model::Color::gradient({ { { Qt::red, 0.0F }, { Qt::blue, 1.0F } }, {}, { 1, 1 } });
    for (const auto& [color, centre] : { std::pair { model::Color::solid(Qt::red), QColor(Qt::red) },
             std::pair { gradient, grey }, std::pair { model::Color::clear(), grey } }) {
        const QImage disc = colorDiscImage(color, 2.0);
        EXPECT_EQ(disc.size(), QSize(64, 64));
        EXPECT_EQ(disc.deviceIndependentSize(), QSizeF(32, 32));
        EXPECT_EQ(disc.pixelColor(32, 32), centre);
        EXPECT_EQ(disc.pixelColor(32, 1).red(), 204) << "a light grey rim";
        EXPECT_EQ(disc.pixelColor(1, 1).alpha(), 0);
    }
}

TEST(LowerToolBar, ASecondStoreReplacesTheFirstAndNilLeavesNone)
{
    BarFixture fixture(true);
    std::shared_ptr<DrawingStore> second
        = makeDrawingStore(documentWithTool(DrawingToolType::ellipse), {}, makeDrawingUndoStack());
    fixture.bar->setStore(second);
    EXPECT_TRUE(fixture.button(DrawingToolType::ellipse)->isSelected());
    fixture.changes.accept(toolSelectionReducer(DrawingToolType::fill));
    EXPECT_TRUE(fixture.button(DrawingToolType::ellipse)->isSelected()) << "the first store is no longer heard";

    fixture.bar->setStore(nullptr);
    EXPECT_EQ(fixture.bar->store(), nullptr);
    QTest::mouseClick(fixture.button(DrawingToolType::fill), Qt::LeftButton);
    EXPECT_TRUE(fixture.toggled.empty()) << "without a store no tap toggles";
}

TEST(LowerToolBar, ThreeArrangementsFromTheWindowsSize)
{
    struct Case {
        const char* name;
        QSize window;
        bool advanced;
        Arrangement arrangement;
        LowerToolBarLayout expected;
    };
    const Case cases[] = {
        { "wide", QSize(1024, 768), true, Arrangement::regularWidth,
            { QRect(-40, 0, 40, 44), QRect(157, 0, 280, 44), QRect(489, 0, 80, 44), QRect(622, 0, 44, 44),
                QRect(823, 0, 44, 44) } },
        { "wide, basic tools", QSize(1024, 768), false, Arrangement::regularWidth,
            { QRect(-40, 0, 40, 44), QRect(197, 0, 280, 44), QRect(), QRect(542, 0, 44, 44), QRect(783, 0, 44, 44) } },
        { "wide and low", QSize(1024, 400), true, Arrangement::regularWidth,
            { QRect(-40, 0, 40, 44), QRect(157, 0, 280, 44), QRect(489, 0, 80, 44), QRect(622, 0, 44, 44),
                QRect(823, 0, 44, 44) } },
        { "narrow and tall", QSize(375, 667), true, Arrangement::compactWidthRegularHeight,
            { QRect(-40, 0, 40, 44), QRect(6, 0, 280, 44), QRect(289, 0, 80, 44), QRect(96, 44, 44, 44),
                QRect(235, 44, 44, 44) } },
        { "narrow and tall, basic tools", QSize(375, 667), false, Arrangement::compactWidthRegularHeight,
            { QRect(-40, 0, 40, 44), QRect(48, 0, 280, 44), QRect(), QRect(96, 44, 44, 44), QRect(235, 44, 44, 44) } },
        { "narrow and low", QSize(560, 400), true, Arrangement::compact,
            { QRect(0, 0, 40, 44), QRect(62, 0, 280, 44), QRect(349, 0, 80, 44), QRect(436, 0, 40, 44),
                QRect(498, 0, 40, 44) } },
    };
    // The screenshots' bars; their views go with the screenshots' windows.
    std::vector<std::shared_ptr<void>> kept;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        BarFixture fixture(test.advanced, test.window);
        ASSERT_EQ(fixture.bar->arrangement(), test.arrangement);
        EXPECT_EQ(fixture.bar->view()->height(), test.arrangement == Arrangement::compactWidthRegularHeight ? 88 : 44);
        const auto& expected = test.expected;
        EXPECT_EQ(fixture.bar->toggleTimelineButton()->geometry(), expected.toggle);
        EXPECT_EQ(fixture.button(DrawingToolType::brush)->parentWidget()->geometry(), expected.shapeTools);
        if (test.advanced) {
            EXPECT_EQ(fixture.button(DrawingToolType::modify)->parentWidget()->geometry(), expected.modifyTools);
        }
        EXPECT_EQ(fixture.bar->colorButton()->geometry(), expected.colorButton);
        EXPECT_EQ(fixture.bar->playButton()->geometry(), expected.playButton);
        EXPECT_EQ(fixture.button(DrawingToolType::fill)->width(), 40);
        platform::ui::testing::writeScreenshots(
            QStringLiteral("drawing-lower-tool-bar-%1x%2%3")
                .arg(test.window.width())
                .arg(test.window.height())
                .arg(test.advanced ? "" : "-basic"),
            [&](QWidget& window) {
                auto shown = std::make_shared<LowerToolViewController>(test.advanced);
                std::shared_ptr<DrawingStore> store
                    = makeDrawingStore(documentWithTool(DrawingToolType::polygon), {}, makeDrawingUndoStack());
                shown->setStore(store);
                auto host = std::make_shared<platform::ui::ViewController>();
                host->view()->setParent(&window);
                host->view()->setGeometry(window.rect());
                host->applyTraitCollection(traitsOf(test.window));
                host->embedChild(shown, host->view());
                host->beginAppearanceTransition(true, false);
                host->endAppearanceTransition();
                const int height = lowerToolBarHeight(shown->arrangement());
                shown->view()->setGeometry(0, 0, test.window.width(), height);
                kept.insert(kept.end(), { host, shown, store });
                return shown->view();
            },
            QSize(test.window.width(), lowerToolBarHeight(test.arrangement)));
    }
}

TEST(LowerToolBar, ResizingTheWindowGoesThroughTheThreeArrangements)
{
    auto bar = std::make_shared<LowerToolViewController>(true);
    auto host = std::make_shared<platform::ui::ViewController>();
    platform::ui::WindowHost window;
    window.resize(1024, 768);
    window.setRootViewController(host);
    host->embedChild(bar, host->view());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    const std::pair<QSize, Arrangement> steps[] = { { QSize(1024, 768), Arrangement::regularWidth },
        { QSize(375, 667), Arrangement::compactWidthRegularHeight }, { QSize(560, 400), Arrangement::compact },
        { QSize(1024, 400), Arrangement::regularWidth } };
    for (const auto& [size, arrangement] : steps) {
        window.resize(size);
        // The window system answers each resize with the size it made: one answer late from the step before would
        // take the window back to that size for a while.
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] {
                QCoreApplication::processEvents();
                return window.size() == size;
            },
            std::chrono::seconds(20)));
        EXPECT_EQ(bar->arrangement(), arrangement) << size.width() << "x" << size.height();
        bar->view()->setGeometry(0, 0, size.width(), lowerToolBarHeight(arrangement));
        EXPECT_EQ(bar->colorButton()->geometry(), lowerToolBarLayout(size.width(), arrangement, true).colorButton);
    }
}

TEST(LowerToolBar, ToolKeysClickTheirButtons)
{
    BarFixture fixture(true);
    QWidget* window = fixture.host->view();
    fixture.bar->addShortcuts(*window);
    const std::pair<Qt::Key, DrawingToolType> keys[] = { { Qt::Key_R, DrawingToolType::rectangle },
        { Qt::Key_O, DrawingToolType::ellipse }, { Qt::Key_P, DrawingToolType::polygon },
        { Qt::Key_W, DrawingToolType::flower }, { Qt::Key_G, DrawingToolType::fill },
        { Qt::Key_E, DrawingToolType::eraser }, { Qt::Key_V, DrawingToolType::transform },
        { Qt::Key_A, DrawingToolType::modify }, { Qt::Key_B, DrawingToolType::brush } };
    for (const auto& [key, tool] : keys) {
        typeKey(window, key);
        EXPECT_EQ(fixture.store->model().document.selectedTool, tool);
    }
    typeKey(window, Qt::Key_B);
    EXPECT_EQ(fixture.toggled, std::vector<DrawingToolType> { DrawingToolType::brush }) << "again: its panel";
}

} // namespace
