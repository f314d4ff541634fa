#include <AppSettingsView/AppProjectSettingsTableViewController.hpp>
#include <AppSettingsView/AppSettingsTableViewController.hpp>

#include "AppearanceScreenshots.hpp"
#include "SettingsScreenDriving.hpp"
#include "SettingsTableScrolling.hpp"
#include "SettingsTableShown.hpp"

#include <ImageSettingsView/ImageSettingsViewController.hpp>
#include <OptionsView/DoneButton.hpp>

#include <platform/ui/Animation.hpp>

#include <QAbstractButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace app_settings_view;
using namespace app_settings_view::testing;
using Screen = AppSettingsTableViewController;
using model::VideoFileFormat;
using settings_screens_testing::dragHandle;
using settings_screens_testing::expectBarInStep;

class AppSettingsScreenTest : public SettingsScreenFixture {
protected:
    Screen* open(bool hevc = false)
    {
        Screen::present(*root, environment(hevc));
        return waitForTop<Screen>();
    }
};

TEST_F(AppSettingsScreenTest, ShowsTheVersionAndTheStoredSwitches)
{
    sandbox.settings.setChromaEnabledByDefault(true);
    Screen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->versionLabel()->text(), "v 3.2 (145)");
    EXPECT_EQ(screen->chromaEnabledByDefaultSwitch()->isChecked(), true);
    EXPECT_EQ(screen->personMaskingForVideoSwitch()->isChecked(), sandbox.settings.isPersonMaskingForVideoEnabled());
    EXPECT_EQ(screen->tableView()->header(Screen::headerSection)->isVisible(), false);
    for (int section = 1; section < screen->tableView()->sectionCount(); ++section) {
        EXPECT_EQ(screen->sectionHeaderHeight(section), 30);
        EXPECT_EQ(screen->tableView()->header(section)->height(), 30);
    }
}

TEST_F(AppSettingsScreenTest, EachSwitchWritesAtOnceAndReopeningShowsIt)
{
    const std::vector<std::pair<platform::ui::Switch* (Screen::*)() const, std::function<bool()>>> switches {
        { &Screen::advancedDrawingToolsSwitch, [this] { return sandbox.settings.advancedDrawingToolsEnabled(); } },
        { &Screen::chromaEnabledByDefaultSwitch, [this] { return sandbox.settings.isChromaEnabledByDefault(); } },
        { &Screen::personMaskingForVideoSwitch, [this] { return sandbox.settings.isPersonMaskingForVideoEnabled(); } },
    };
    for (const auto& [control, stored] : switches) {
        Screen* screen = open();
        const bool before = stored();
        QTest::mouseClick((screen->*control)(), Qt::LeftButton);
        EXPECT_EQ(stored(), !before);
        // Space toggles the focused switch.
        (screen->*control)()->setFocus();
        QTest::keyClick((screen->*control)(), Qt::Key_Space);
        EXPECT_EQ(stored(), before);
        QTest::keyClick((screen->*control)(), Qt::Key_Space);
        closePresentation();
        screen = open();
        EXPECT_EQ((screen->*control)()->isChecked(), !before);
        closePresentation();
    }
}

TEST_F(AppSettingsScreenTest, WithoutHEVCAStoredHEVCBecomesMOVAndTheSegmentsChoose)
{
    sandbox.settings.setVideoFileFormat(VideoFileFormat::hevc);
    Screen* screen = open(false);
    EXPECT_EQ(sandbox.settings.videoFileFormat(), VideoFileFormat::mov) << "at load, before any touch";
    EXPECT_EQ(screen->videoFileFormatSegmentedControl()->selectedIndex(), 0);
    EXPECT_TRUE(screen->tableView()->isRowShown(Screen::exportSection, Screen::videoFormatControlRow));
    EXPECT_FALSE(screen->tableView()->isRowShown(Screen::exportSection, Screen::videoFormatOptionsRow));
    QTest::mouseClick(screen->videoFileFormatSegmentedControl()->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(sandbox.settings.videoFileFormat(), VideoFileFormat::mp4);
}

TEST_F(AppSettingsScreenTest, WithHEVCTheFormatRowOpensTheListOfFour)
{
    sandbox.settings.setVideoFileFormat(VideoFileFormat::hevc);
    Screen* screen = open(true);
    EXPECT_EQ(sandbox.settings.videoFileFormat(), VideoFileFormat::hevc);
    EXPECT_FALSE(screen->tableView()->isRowShown(Screen::exportSection, Screen::videoFormatControlRow));
    EXPECT_EQ(screen->videoFormatLabel()->text(), "HEVC");
    auto* list = openList(*screen->tableView(), Screen::exportSection, Screen::videoFormatOptionsRow);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Video Format");
    EXPECT_EQ(shownOptions(*list), (QStringList { "H.264 (.mov)", "H.264 (.mp4)", "HEVC (.mov)",
                                        "ProRes 4444 with transparency (.mov)" }));
    EXPECT_EQ(list->selectedIndex, 2);
    QTest::mouseClick(list->cellAt(3), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.videoFileFormat(), VideoFileFormat::hevcWithAlpha);
    EXPECT_EQ(screen->videoFormatLabel()->text(), "ProRes 4444 + transparency");
}

TEST_F(AppSettingsScreenTest, PathingListWritesAndSetsTheRowText)
{
    Screen* screen = open();
    for (const int row : { 2, 2, 0 }) {
        auto* list = openList(*screen->tableView(), Screen::editorSection, Screen::pathingRow);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->title(), "Pathing Options");
        EXPECT_EQ(shownOptions(*list),
            (QStringList { "Disable", "Enable for animation & text", "Enable for all elements" }));
        EXPECT_EQ(list->selectedIndex, static_cast<int>(model::index(sandbox.settings.pathingPermission())));
        // The keyboard picks the row.
        for (int step = list->selectedIndex; step < row; ++step) {
            QTest::keyClick(list->view()->window()->focusWidget(), Qt::Key_Down);
        }
        for (int step = list->selectedIndex; step > row; --step) {
            QTest::keyClick(list->view()->window()->focusWidget(), Qt::Key_Up);
        }
        QTest::keyClick(list->view()->window()->focusWidget(), Qt::Key_Return);
        ASSERT_EQ(waitForTop<Screen>(), screen);
        EXPECT_EQ(sandbox.settings.pathingPermission(), *model::pathingPermissionFromIndex(row));
        EXPECT_EQ(screen->pathingPermissionLabel()->text(),
            row == 2 ? "Enabled for all elements" : "Disabled");
    }
}

TEST_F(AppSettingsScreenTest, TheHeaderExpandsAndCollapsesWithItsHint)
{
    Screen* screen = open();
    platform::ui::ManualAnimationClock clock;
    auto* table = screen->tableView();
    EXPECT_EQ(table->rowHeight(Screen::headerSection, 0), Screen::collapsedHeaderHeight);
    QTest::mouseClick(table->row(Screen::headerSection, 0), Qt::LeftButton);
    EXPECT_TRUE(screen->isHeaderExpanded());
    EXPECT_FALSE(screen->expandView()->isVisible()) << "hidden at once";
    clock.runUntilIdle();
    EXPECT_EQ(table->rowHeight(Screen::headerSection, 0), Screen::expandedHeaderHeight);
    EXPECT_FALSE(screen->expandView()->isVisible());

    QTest::mouseClick(table->row(Screen::headerSection, 0), Qt::LeftButton);
    EXPECT_FALSE(screen->expandView()->isVisible()) << "not before the collapse ends";
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(screen->expandView()->isVisible());
    clock.runUntilIdle();
    EXPECT_EQ(table->rowHeight(Screen::headerSection, 0), Screen::collapsedHeaderHeight);
    EXPECT_TRUE(screen->expandView()->isVisible());
}

TEST_F(AppSettingsScreenTest, TheImagePanelThereAndBackUpdatesItsRow)
{
    sandbox.settings.setImageFormat(model::ImageFormat::jpeg);
    Screen* screen = open();
    EXPECT_EQ(screen->imageFormatLabel()->text(), "JPEG");
    QTest::mouseClick(screen->tableView()->row(Screen::exportSection, Screen::imageFormatRow), Qt::LeftButton);
    auto* panel = waitForTop<image_settings_view::ImageSettingsViewController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isAppSettingsPanel());
    QTest::mouseClick(panel->formatSegmentedControl()->segmentButton(2), Qt::LeftButton);
    QTest::mouseClick(navigation()->backButton(), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.imageFormat(), model::ImageFormat::png);
    EXPECT_EQ(screen->imageFormatLabel()->text(), "PNG");
}

TEST_F(AppSettingsScreenTest, WhatsNewIsPushedWhenThereIsABook)
{
    Screen* screen = open();
    QTest::mouseClick(screen->tableView()->row(Screen::whatsNewSection, 0), Qt::LeftButton);
    EXPECT_EQ(whatsNewCalls, 1);
    EXPECT_EQ(top(), screen) << "no book, nothing happens";
    book = std::make_shared<platform::ui::ViewController>();
    QTest::mouseClick(screen->tableView()->row(Screen::whatsNewSection, 0), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return top() == book.get(); }));
}

TEST_F(AppSettingsScreenTest, DefaultProjectSettingsArePushedAndEscapeClosesEverything)
{
    Screen* screen = open();
    QTest::mouseClick(screen->tableView()->row(Screen::newProjectsSection, 0), Qt::LeftButton);
    ASSERT_NE(waitForTop<AppProjectSettingsTableViewController>(), nullptr);
    QWidget* focus = top()->view()->window()->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : top()->view(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));

    screen = open();
    QTest::mouseClick(options_view::doneButton(*screen), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
}

// Notches of the wheel with the pointer over the table: what the rows under the pointer leave reaches its viewport.
void turnWheel(QWidget& viewport, QPoint at, int notches)
{
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        QWheelEvent wheel(QPointF(at), viewport.mapToGlobal(QPointF(at)), QPoint(), QPoint(0, notches < 0 ? 120 : -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewport, &wheel);
    }
    QCoreApplication::processEvents();
}

TEST_F(AppSettingsScreenTest, AWheelNotchScrollsThreeRowsAndTheBarKeepsStepWithTheRows)
{
    host.resize(900, 520);
    Screen* screen = open();
    ASSERT_NE(screen, nullptr);
    options_view::SettingsTable& table = *screen->tableView();
    QScrollBar& bar = *table.verticalScrollBar();
    ASSERT_TRUE(waitFor([&bar] { return bar.maximum() > 0; })) << "more rows than the sheet shows";
    QWidget& rows = *table.widget();
    QWidget& viewport = *table.viewport();
    const QPoint middle = viewport.rect().center();
    const int rowsPerNotch = QApplication::wheelScrollLines();
    turnWheel(viewport, middle, 1);
    EXPECT_EQ(bar.value(), std::min(bar.maximum(), rowsPerNotch * options_view::SettingsTable::standardRowHeight));
    EXPECT_EQ(rows.y(), -bar.value()) << "the rows stand where the bar says";
    turnWheel(viewport, middle, 40);
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_EQ(rows.y(), -bar.value());
    // At the end the last row shows whole at the bottom.
    const options_view::SettingsTableRow* last = nullptr;
    for (int section = 0; section < table.sectionCount(); ++section) {
        for (int row = 0; row < table.rowCount(section); ++row) {
            if (table.isRowShown(section, row)) {
                last = table.row(section, row);
            }
        }
    }
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->mapTo(&viewport, QPoint(0, last->height())).y(), viewport.height());
    turnWheel(viewport, middle, -40);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(rows.y(), 0);
}

TEST_F(AppSettingsScreenTest, TheBarKeepsStepWhenTheHeaderOpensAndClosesAndWhenItIsDragged)
{
    // In a short sheet, the window's default size and a small window.
    for (const QSize size : { QSize(900, 520), QSize(1024, 768), QSize(640, 360) }) {
        SCOPED_TRACE(size.height());
        host.resize(size);
        Screen* screen = open();
        ASSERT_NE(screen, nullptr);
        options_view::SettingsTable& table = *screen->tableView();
        QScrollBar& bar = *table.verticalScrollBar();
        ASSERT_TRUE(waitFor([&bar] { return bar.maximum() > 0; }));
        const auto settle = [] { return waitFor([] { return platform::ui::Animator::runningCount() == 0; }); };
        expectBarInStep(table, "opened");
        QTest::mouseClick(table.row(Screen::headerSection, 0), Qt::LeftButton);
        ASSERT_TRUE(settle());
        expectBarInStep(table, "the header opened");
        bar.setValue(bar.maximum());
        expectBarInStep(table, "at the end");
        QTest::mouseClick(table.row(Screen::headerSection, 0), Qt::LeftButton);
        ASSERT_TRUE(settle());
        expectBarInStep(table, "the header closed at the end");
        bar.setValue(0);
        dragHandle(bar, 40);
        EXPECT_GT(bar.value(), 0);
        expectBarInStep(table, "the handle dragged");
        closePresentation();
    }
}

TEST_F(AppSettingsScreenTest, Screenshots)
{
    for (const bool expanded : { false, true }) {
        std::vector<std::shared_ptr<platform::ui::ViewController>> kept;
        platform::ui::testing::writeScreenshots(
            expanded ? "AppSettings-expanded" : "AppSettings-collapsed",
            [&](QWidget& window) {
                auto screen = std::make_shared<Screen>(environment(false));
                auto stack = std::make_shared<platform::ui::NavigationController>(screen);
                auto* windowHost = new platform::ui::WindowHost(&window);
                windowHost->resize(window.size());
                windowHost->setRootViewController(stack);
                if (expanded) {
                    platform::ui::ManualAnimationClock clock;
                    screen->selectRow(Screen::headerSection, 0);
                    clock.runUntilIdle();
                }
                kept = { screen, stack };
                return windowHost;
            },
            QSize(540, 900),
            [&kept, expanded](const QImage& image, platform::ui::Appearance) {
                const auto& screen = dynamic_cast<const Screen&>(*kept.front());
                EXPECT_EQ(screen.isHeaderExpanded(), expanded);
                EXPECT_EQ(screen.tableView()->row(Screen::headerSection, 0)->height(),
                    expanded ? Screen::expandedHeaderHeight : Screen::collapsedHeaderHeight);
                EXPECT_EQ(screen.expandView()->isVisible(), !expanded) << "the way to expand shows while collapsed";
                EXPECT_TRUE(screen.versionLabel()->isVisible());
                settings_screens_testing::expectTableShown(*screen.tableView(), image,
                    [&screen](int section, int row) { return screen.rowHeight(section, row); });
            });
    }
}

} // namespace
