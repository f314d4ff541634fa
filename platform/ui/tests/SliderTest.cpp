#include <platform/ui/Slider.hpp>

#include <SliderGestures.hpp>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

using platform::ui::Slider;

class SliderTest : public platform::ui::test_support::ShownSliderTest { };

TEST(SliderValues, SettersKeepTheRangeOrderedAndTheValueInside)
{
    struct Case {
        const char* name;
        float minimum, maximum, value;
        float expectedMinimum, expectedMaximum, expectedValue;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "inside", 0, 10, 4, 0, 10, 4 },
        { "above", 0, 10, 12, 0, 10, 10 },
        { "below", -5, 5, -7, -5, 5, -5 },
        { "maximum below minimum", 20, 10, 15, 10, 10, 10 },
        { "empty range", 3, 3, 1, 3, 3, 3 },
        { "not finite ignored", nan, infinity, nan, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        Slider slider;
        slider.setMinimumValue(c.minimum);
        slider.setMaximumValue(c.maximum);
        slider.setCurrentValue(c.value);
        EXPECT_EQ(slider.minimumValue(), c.expectedMinimum) << c.name;
        EXPECT_EQ(slider.maximumValue(), c.expectedMaximum) << c.name;
        EXPECT_EQ(slider.currentValue(), c.expectedValue) << c.name;
    }
}

TEST(SliderValues, LoweringTheMaximumBelowTheValueMovesTheValue)
{
    Slider slider;
    slider.setMaximumValue(10);
    slider.setCurrentValue(8);
    slider.setMaximumValue(5);
    EXPECT_EQ(slider.currentValue(), 5);
    slider.setMaximumValue(-1);
    EXPECT_EQ(slider.minimumValue(), -1);
    EXPECT_EQ(slider.currentValue(), -1);
}

TEST_F(SliderTest, SettingTheValueInCodeIsSilent)
{
    QSignalSpy changes(slider.get(), &Slider::userValueChanged);
    slider->setCurrentValue(7);
    slider->setMaximumValue(5);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(slider->currentValue(), 5);
}

TEST_F(SliderTest, DraggingTheHandleReportsTouchAndValues)
{
    QSignalSpy began(slider.get(), &Slider::touchBegan);
    QSignalSpy changed(slider.get(), &Slider::userValueChanged);
    QSignalSpy ended(slider.get(), &Slider::touchEnded);

    const QPoint start = handleCenter();
    press(start);
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began.at(0).at(0).toFloat(), 2.0F);
    EXPECT_TRUE(slider->isTouching());
    EXPECT_EQ(changed.count(), 0);

    moveTo(start + QPoint(40, 0));
    ASSERT_GE(changed.count(), 1);
    const float dragged = slider->currentValue();
    EXPECT_GT(dragged, 2.0F);
    EXPECT_EQ(changed.last().at(0).toFloat(), dragged);

    release(start + QPoint(40, 0));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toFloat(), dragged);
    EXPECT_FALSE(slider->isTouching());
}

TEST_F(SliderTest, PressingBesideTheHandleBeginsWithTheOldValueThenJumps)
{
    QSignalSpy began(slider.get(), &Slider::touchBegan);
    QSignalSpy changed(slider.get(), &Slider::userValueChanged);

    const QPoint far(slider->width() - handleRect().width() / 2 - 2, slider->height() / 2);
    press(far);
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began.at(0).at(0).toFloat(), 2.0F);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_GT(slider->currentValue(), 9.0F);
    EXPECT_TRUE(handleRect().contains(far));

    // The handle is now held and follows the pointer.
    moveTo(far - QPoint(100, 0));
    EXPECT_LT(slider->currentValue(), 6.0F);
    release(far - QPoint(100, 0));
}

TEST_F(SliderTest, OtherButtonsDoNotTouch)
{
    QSignalSpy began(slider.get(), &Slider::touchBegan);
    QSignalSpy ended(slider.get(), &Slider::touchEnded);
    QTest::mouseClick(slider.get(), Qt::RightButton, Qt::NoModifier, handleCenter());
    EXPECT_EQ(began.count(), 0);
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(SliderTest, AnInterruptedTouchEndsOnce)
{
    enum class Interruption { hide, disable, destroy };
    for (const Interruption interruption : { Interruption::hide, Interruption::disable, Interruption::destroy }) {
        SetUp();
        QSignalSpy ended(slider.get(), &Slider::touchEnded);
        press(handleCenter());
        switch (interruption) {
        case Interruption::hide:
            slider->hide();
            break;
        case Interruption::disable:
            slider->setEnabled(false);
            break;
        case Interruption::destroy:
            slider.reset();
            break;
        }
        ASSERT_EQ(ended.count(), 1) << static_cast<int>(interruption);
        EXPECT_EQ(ended.at(0).at(0).toFloat(), 2.0F);
        if (slider) {
            EXPECT_FALSE(slider->isTouching());
        }
    }
}

} // namespace
