#include <OptionsView/SettingsTable.hpp>

#include "support/SettingsTableScrolling.hpp"

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace options_view;
using settings_screens_testing::dragHandle;
using settings_screens_testing::expectBarInStep;

class SettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.resize(360, 600);
        for (int section = 0; section < 2; ++section) {
            table.addSection(section == 0 ? QString() : QStringLiteral("General"), section == 0 ? 0 : 30);
            for (int row = 0; row < 3; ++row) {
                table.addRow(section);
            }
        }
        ASSERT_TRUE(platform::testing::showActive(table));
        QObject::connect(&table, &SettingsTable::rowChosen, [this](int section, int row) { chosen.emplace_back(section, row); });
    }

    SettingsTable table;
    std::vector<std::pair<int, int>> chosen;
};

TEST_F(SettingsTableTest, HiddenRowsAndHeadersTakeNoRoom)
{
    EXPECT_FALSE(table.header(0)->isVisible());
    EXPECT_TRUE(table.header(1)->isVisible());
    EXPECT_EQ(table.header(1)->text(), "GENERAL");
    table.setRowHeight(0, 1, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(table.isRowShown(0, 1));
    EXPECT_EQ(table.row(0, 2)->y(), table.row(0, 0)->y() + SettingsTable::standardRowHeight);
    EXPECT_EQ(table.row(2, 0), nullptr);
    EXPECT_EQ(table.row(0, 3), nullptr);
    EXPECT_EQ(table.addRow(5), nullptr);
}

TEST_F(SettingsTableTest, HeightsReloadAtOnceOrAnimatedWithACompletion)
{
    int completions = 0;
    table.reloadHeights([](int section, int row) { return section == 0 && row == 0 ? 180 : -1; }, [&] { ++completions; });
    EXPECT_EQ(table.rowHeight(0, 0), 180);
    EXPECT_EQ(table.rowHeight(0, 1), SettingsTable::standardRowHeight) << "a negative answer keeps the height";
    EXPECT_EQ(completions, 1);

    platform::ui::ManualAnimationClock clock;
    table.reloadHeights(
        [](int section, int row) { return section == 0 && row == 0 ? 400 : -1; }, [&] { ++completions; }, 300);
    EXPECT_EQ(completions, 1) << "not before the rows are in place";
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_GT(table.rowHeight(0, 0), 180);
    EXPECT_LT(table.rowHeight(0, 0), 400);
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(table.rowHeight(0, 0), 400);
    EXPECT_EQ(completions, 2);
}

TEST_F(SettingsTableTest, ArrowsSkipHiddenAndDisabledRowsAndReturnChooses)
{
    table.setRowHeight(0, 1, 0);
    table.row(0, 2)->setEnabled(false);
    table.row(0, 0)->setFocus();
    QTest::keyClick(table.focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(table.focusWidget() == table.row(1, 0));
    QTest::keyClick(table.focusWidget(), Qt::Key_Return);
    QTest::mouseClick(table.row(1, 2), Qt::LeftButton);
    table.row(1, 1)->setSelectable(false);
    QTest::mouseClick(table.row(1, 1), Qt::LeftButton);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>> { { 1, 0 }, { 1, 2 } }));
}

// A taller table than its window, each row with a title, as the settings screens have.
class ScrollingSettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.resize(360, 300);
        for (int section = 0; section < 3; ++section) {
            table.addSection(QStringLiteral("Section %1").arg(section));
            for (int row = 0; row < 6; ++row) {
                table.addRow(section)->addTitle(QStringLiteral("Row %1").arg(row));
            }
        }
        ASSERT_TRUE(platform::testing::showActive(table));
        QCoreApplication::processEvents();
        ASSERT_GT(bar().maximum(), 0);
    }

    QScrollBar& bar() const { return *table.verticalScrollBar(); }

    // Notches of the wheel over the title of the row, delivered as the desktop does: to the widget under the pointer,
    // then on to the widgets under it while they leave it.
    void turnWheelOver(QLabel& title, int notches) const
    {
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            QPointF at = QRectF(title.rect()).center();
            const QPointF global = title.mapToGlobal(at);
            for (QWidget* widget = &title; widget != nullptr; widget = widget->parentWidget()) {
                QWheelEvent wheel(at, global, QPoint(), QPoint(0, notches < 0 ? 120 : -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(widget, &wheel);
                if (wheel.isAccepted() || widget->isWindow()) {
                    break;
                }
                at += widget->pos();
            }
        }
    }

    SettingsTable table;
};

TEST_F(ScrollingSettingsTableTest, TheBarKeepsStepWithTheRowsWhateverMovesThem)
{
    const auto title = [this](int section, int row) { return table.row(section, row)->findChild<QLabel*>(); };
    turnWheelOver(*title(0, 2), 1);
    EXPECT_EQ(bar().value(), std::min(bar().maximum(), QApplication::wheelScrollLines() * SettingsTable::standardRowHeight));
    expectBarInStep(table, "a wheel notch over a row's title");

    // The bar's handle dragged down with the mouse.
    const int before = bar().value();
    dragHandle(bar(), 30);
    EXPECT_GT(bar().value(), before);
    expectBarInStep(table, "the handle dragged");

    // At the end, rows go and come back and change height.
    bar().setValue(bar().maximum());
    expectBarInStep(table, "at the end");
    for (int row = 0; row < 6; ++row) {
        table.setRowHeight(2, row, 0);
    }
    expectBarInStep(table, "the last section's rows hidden at the end");
    for (int row = 0; row < 6; ++row) {
        table.setRowHeight(2, row, SettingsTable::standardRowHeight);
    }
    expectBarInStep(table, "the rows shown again");
    bar().setValue(bar().maximum());
    table.reloadHeights([](int section, int row) { return section == 1 && row == 0 ? 0 : -1; });
    expectBarInStep(table, "a row above hidden at the end");
    platform::ui::ManualAnimationClock clock;
    table.reloadHeights([](int section, int row) { return section == 1 && row == 0 ? 200 : -1; }, {}, 300);
    clock.advance(std::chrono::milliseconds(150));
    expectBarInStep(table, "a row growing");
    clock.advance(std::chrono::milliseconds(200));
    expectBarInStep(table, "a row grown");
    turnWheelOver(*title(1, 3), -2);
    expectBarInStep(table, "wheel notches up after the change");
}

} // namespace
