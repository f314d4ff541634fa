#include <OptionsView/SettingsTable.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace options_view;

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

} // namespace
