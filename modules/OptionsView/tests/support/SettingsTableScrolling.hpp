#pragma once

#include <OptionsView/SettingsTable.hpp>

#include <QCoreApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace settings_screens_testing {

// The rows stand where the scroll bar says, the bar reaches exactly the end of the rows with a page of the viewport,
// and nothing around the table cuts the bar or the rows short; checked once the layouts posted so far have run.
inline void expectBarInStep(const options_view::SettingsTable& table, const char* step)
{
    QCoreApplication::processEvents();
    const QScrollBar& bar = *table.verticalScrollBar();
    EXPECT_EQ(table.widget()->y(), -bar.value()) << step;
    EXPECT_EQ(bar.maximum(), std::max(0, table.widget()->height() - table.viewport()->height())) << step;
    EXPECT_EQ(bar.pageStep(), table.viewport()->height()) << step;
    for (const QWidget* around = table.parentWidget(); around != nullptr; around = around->parentWidget()) {
        EXPECT_TRUE(around->rect().contains(QRect(table.mapTo(around, QPoint()), table.size())))
            << step << ": " << around->metaObject()->className() << " cuts the table short";
    }
}

// The bar's handle dragged with the mouse by `pixels` down.
inline void dragHandle(QScrollBar& bar, int pixels)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    const QPoint handle
        = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, handle);
    QTest::mouseMove(&bar, handle + QPoint(0, pixels));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, handle + QPoint(0, pixels));
}

} // namespace settings_screens_testing
