// The upper tool bar: reset view, the spacers of its two arrangements and keys.
#include "support/PanelHost.hpp"
#include "support/ShotChecks.hpp"
#include "support/UpperBarFixture.hpp"

#include <Drawing/UpperToolViewController.hpp>

#include <Common/ControlBuilders.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

TEST(UpperToolBar, ResetPutsTheViewHomeAndClearsTheGestureOnlyWhenItIsNotHome)
{
    struct Case {
        const char* name;
        QPointF centre;
        double scale;
        bool resets;
    };
    const Case cases[] = {
        { "at home", QPointF(0, 0), 1, false },
        { "centre only", QPointF(3, -2), 1, true },
        { "scale only", QPointF(0, 0), 2.5, true },
        { "both", QPointF(10, 10), 0.5, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto document = documentWith({});
        document.viewCenter = test.centre;
        document.viewScale = test.scale;
        ShapeToolState shape { platform::geometry::Path(), QTransform(), model::Color::solid(Qt::red) };
        const auto state = resetViewReducer()(DrawingModel { document, std::any(1), DrawingToolState(shape) });
        ASSERT_EQ(state.has_value(), test.resets);
        if (state) {
            EXPECT_EQ(state->action, DrawingAction::viewCenterScale);
            EXPECT_EQ(state->model.document.viewCenter, QPointF(0, 0));
            EXPECT_EQ(state->model.document.viewScale, 1.0);
            EXPECT_FALSE(state->model.hasScratch());
            EXPECT_FALSE(state->model.toolState);
        }
    }

    UpperBarFixture fixture;
    const std::size_t before = fixture.actions.size();
    QTest::mouseClick(fixture.bar->resetViewButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.actions.size(), before) << "a tap at home publishes nothing";
}

TEST(UpperToolBar, SpacersShareTheFreeWidthInTheProportionOfTheSizeClass)
{
    struct Case {
        const char* name;
        QSize window;
        double spacer1Extra;
        double spacer3Factor;
        double spacer3Extra;
        double spacer4Factor;
    };
    const Case cases[] = {
        { "regular", QSize(1024, 768), 52, 2.5, 285, 1.5 },
        { "landscape phone", QSize(700, 400), 52, 2.5, 285, 1.5 },
        { "portrait phone", QSize(390, 700), 0, 1, 44, 1 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        UpperBarFixture fixture(test.window);
        const auto frame = [&](platform::ui::Button* button) { return button->geometry(); };
        const double spacer1 = frame(fixture.bar->resetViewButton()).left();
        const double spacer2
            = frame(fixture.bar->undoButton()).left() - frame(fixture.bar->resetViewButton()).right() - 1;
        const double spacer3
            = frame(fixture.bar->settingsButton()).left() - frame(fixture.bar->redoButton()).right() - 1;
        const double spacer4 = frame(fixture.bar->doneButton()).left() - frame(fixture.bar->helpButton()).right() - 1;
        EXPECT_NEAR(spacer1, spacer2 + test.spacer1Extra, 1.0);
        EXPECT_NEAR(spacer3, test.spacer3Factor * spacer2 + test.spacer3Extra, 2.0);
        EXPECT_NEAR(spacer4, test.spacer4Factor * spacer2, 2.0);
        EXPECT_EQ(frame(fixture.bar->doneButton()).right() + 1, test.window.width() - 8);
        EXPECT_EQ(frame(fixture.bar->helpButton()).size(), QSize(44, 44));
    }
    UpperBarFixture rotating(QSize(390, 700));
    rotating.windowHost.resize(700, 390);
    rotating.host->applyTraitCollection(traitsOf(QSize(700, 390)));
    rotating.bar->view()->setGeometry(0, 0, 700, 44);
    const double spacer2 = rotating.bar->undoButton()->x() - rotating.bar->resetViewButton()->geometry().right() - 1;
    EXPECT_NEAR(rotating.bar->resetViewButton()->x(), spacer2 + 52, 1.0) << "the other set after rotating";
}

TEST(UpperToolBar, KeysClickTheirButtons)
{
    UpperBarFixture fixture;
    int undos = 0;
    int redos = 0;
    QObject::connect(fixture.bar->undoButton(), &QPushButton::clicked, [&] { ++undos; });
    QObject::connect(fixture.bar->redoButton(), &QPushButton::clicked, [&] { ++redos; });
    QWidget* window = &fixture.windowHost;
    fixture.bar->addShortcuts(*window);
    typeKey(window, Qt::Key_Z, Qt::ControlModifier);
    typeKey(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    typeKey(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 2);
}

TEST(UpperToolBar, Screenshots)
{
    std::vector<std::shared_ptr<void>> kept;
    for (const QSize window : { QSize(1024, 768), QSize(390, 700) }) {
        const auto shots = platform::ui::testing::writeScreenshots(
            QStringLiteral("drawing-upper-tool-bar-%1x%2").arg(window.width()).arg(window.height()),
            [&](QWidget& shot) {
                auto bar = std::make_shared<UpperToolViewController>();
                auto host = std::make_shared<platform::ui::ViewController>();
                host->view()->setParent(&shot);
                host->view()->setGeometry(shot.rect());
                host->applyTraitCollection(
                    platform::ui::traitsForWindowSize(window, platform::ui::currentAppearance()));
                host->embedChild(bar, host->view());
                host->beginAppearanceTransition(true, false);
                host->endAppearanceTransition();
                bar->view()->setGeometry(0, 0, window.width(), 44);
                kept.insert(kept.end(), { host, bar });
                return bar->view();
            },
            QSize(window.width(), 44));
        // The bar's background from edge to edge, the buttons in the tint where the arrangement puts them, and
        // nothing in the spacers between them.
        const auto layout = upperToolBarLayout(QSize(window.width(), 44), traitsOf(window));
        for (const auto& [image, appearance] : { std::pair { shots.first, platform::ui::Appearance::light },
                 std::pair { shots.second, platform::ui::Appearance::dark } }) {
            SCOPED_TRACE(appearance == platform::ui::Appearance::light ? "light" : "dark");
            const QColor background = *platform::ui::namedColor(QStringLiteral("standardBackground"), appearance);
            const QColor tint = *platform::ui::namedColor(QString::fromLatin1(common::standardButtonColorName), appearance);
            EXPECT_TRUE(platform::testing::pixelMatches(image, 0, 0, background, 2));
            EXPECT_TRUE(platform::testing::pixelMatches(image, window.width() - 1, 43, background, 2));
            for (const QRect& button : { layout.resetView, layout.undo, layout.redo, layout.settings, layout.done }) {
                const QRect ink = paintedBounds(image, background, button);
                EXPECT_FALSE(ink.isEmpty()) << button.x();
                EXPECT_LE(std::abs(ink.center().x() - button.center().x()), 2) << button.x();
                bool tinted = false;
                for (int y = ink.top(); y <= ink.bottom() && !tinted; ++y) {
                    for (int x = ink.left(); x <= ink.right() && !tinted; ++x) {
                        tinted = static_cast<bool>(platform::testing::pixelMatches(image, x, y, tint, 24));
                    }
                }
                EXPECT_TRUE(tinted) << button.x();
            }
            EXPECT_FALSE(paintedBounds(image, background, layout.help).isEmpty());
            const QRect spacer(layout.redo.right() + 1, 0, layout.settings.left() - layout.redo.right() - 1, 44);
            EXPECT_TRUE(paintedBounds(image, background, spacer).isEmpty());
        }
    }
}

} // namespace
