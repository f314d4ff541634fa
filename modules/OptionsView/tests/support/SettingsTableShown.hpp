#pragma once

#include <OptionsView/SettingsTable.hpp>
#include <OptionsView/SettingsTableRow.hpp>

#include <AppearanceScreenshots.hpp>

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace settings_screens_testing {

// A settings table as a screenshot of its window shows it: the rows that show lie one under another at the heights
// their screen gives them, as wide as the table; hidden rows take no room; a plain row is filled with the base
// colour and the gaps of the section headers with the table's own.
inline void expectTableShown(const options_view::SettingsTable& table, const QImage& image,
    const std::function<int(int section, int row)>& heightOf)
{
    using platform::ui::testing::placedInWindow;
    const QRect visible = placedInWindow(*table.viewport()) & image.rect();
    int above = -1;
    for (int section = 0; section < table.sectionCount(); ++section) {
        if (const QLabel* header = table.header(section);
            header != nullptr && header->isVisible() && header->height() > 4) {
            const QRect placed = placedInWindow(*header);
            EXPECT_GT(placed.top(), above) << "header " << section;
            above = placed.bottom();
            if (visible.contains(placed.topLeft() + QPoint(2, 2))) {
                EXPECT_EQ(image.pixelColor(placed.topLeft() + QPoint(2, 2)), table.palette().color(QPalette::Window))
                    << "header " << section;
            }
        }
        for (int row = 0; row < table.rowCount(section); ++row) {
            SCOPED_TRACE(::testing::Message() << "section " << section << ", row " << row);
            const options_view::SettingsTableRow* shown = table.row(section, row);
            const int height = heightOf(section, row);
            EXPECT_EQ(table.isRowShown(section, row), height > 0);
            if (height <= 0) {
                continue;
            }
            ASSERT_TRUE(shown->isVisible());
            const QRect placed = placedInWindow(*shown);
            EXPECT_EQ(placed.height(), height);
            EXPECT_EQ(placed.width(), table.viewport()->width());
            EXPECT_GT(placed.top(), above);
            above = placed.bottom();
            const QPoint corner = placed.topLeft() + QPoint(3, 3);
            if (shown->autoFillBackground() && shown->backgroundRole() == QPalette::Base && !shown->hasFocus()
                && visible.contains(corner)) {
                EXPECT_EQ(image.pixelColor(corner), shown->palette().color(QPalette::Base));
            }
        }
    }
}

} // namespace settings_screens_testing
