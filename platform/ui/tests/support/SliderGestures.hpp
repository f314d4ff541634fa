#pragma once

#include <platform/ui/Slider.hpp>

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

namespace platform::ui::test_support {

// Where the style draws the slider's handle at its current position.
inline QRect handleRect(const Slider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.subControls = QStyle::SC_All;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

inline QPoint handleCenter(const Slider& slider)
{
    return handleRect(slider).center();
}

// Simulated left-button mouse input.
inline void press(Slider& slider, QPoint at)
{
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
}
inline void moveTo(Slider& slider, QPoint to)
{
    QTest::mouseMove(&slider, to);
}
inline void release(Slider& slider, QPoint at)
{
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
}

// A real slider on screen, 0 to 10 at 2, driven by simulated mouse input.
class ShownSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider = std::make_unique<Slider>();
        slider->setFixedSize(220, 30);
        slider->setMaximumValue(10.0F);
        slider->setCurrentValue(2.0F);
        slider->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get(), 20000));
    }

    QRect handleRect() const { return test_support::handleRect(*slider); }
    QPoint handleCenter() const { return test_support::handleCenter(*slider); }
    void press(QPoint at) { test_support::press(*slider, at); }
    void moveTo(QPoint to) { test_support::moveTo(*slider, to); }
    void release(QPoint at) { test_support::release(*slider, at); }

    std::unique_ptr<Slider> slider;
};

} // namespace platform::ui::test_support
