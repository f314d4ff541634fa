#include <ComposerViewModel/ComposerStateMutation.hpp>
#include <ComposerViewModel/SliderStateActions.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Slider.hpp>

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

using composer_view_model::ComposerStateMutation;
using TestState = composer_view_model::State<std::string, ComposerStateMutation>;
using TestAction = composer_view_model::StateAction<std::string, ComposerStateMutation>;

TestAction named(const std::string& name)
{
    return { [name](const TestState&) {
        return std::optional(TestState { name, ComposerStateMutation::pulse, {}, {} });
    } };
}

class SliderStateActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider = std::make_unique<platform::ui::Slider>();
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        composer_view_model::sliderStateActions<std::string, ComposerStateMutation>(
            slider.get(), named("began"),
            [](float value) { return named("changed " + std::to_string(value).substr(0, 3)); }, named("ended"))
            .subscribe([this](const TestAction& action) { events.push_back(action.mutator(TestState {})->document); })
            .disposed(bag);
    }

    void report(float value)
    {
        slider->setCurrentValue(value);
        emit slider->userValueChanged(value);
    }

    std::unique_ptr<platform::ui::Slider> slider;
    std::vector<std::string> events;
    platform::reactive::DisposeBag bag;
};

TEST_F(SliderStateActionsTest, TouchCyclesBecomeBeganChangesAndEnded)
{
    struct Case {
        const char* name;
        std::vector<float> values;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "no movement", {}, { "began", "ended" } },
        { "repeats collapse", { 0.2F, 0.2F, 0.5F }, { "began", "changed 0.2", "changed 0.5", "ended" } },
    };
    for (const Case& c : cases) {
        events.clear();
        emit slider->touchBegan(slider->currentValue());
        for (const float value : c.values) {
            report(value);
        }
        emit slider->touchEnded(slider->currentValue());
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST_F(SliderStateActionsTest, EachCycleLetsItsFirstValueThroughAndNothingOutsideACycle)
{
    emit slider->touchBegan(0);
    report(0.5F);
    emit slider->touchEnded(0.5F);
    report(0.7F);
    emit slider->touchBegan(0.5F);
    report(0.5F);
    emit slider->touchEnded(0.5F);
    EXPECT_EQ(events, (std::vector<std::string> { "began", "changed 0.5", "ended", "began", "changed 0.5", "ended" }));
}

TEST_F(SliderStateActionsTest, CancelledTouchEndsLikeALift)
{
    slider->resize(200, 30);
    slider->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get()));
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(100, 15));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "began");
    // Hiding the slider cancels the touch under way.
    slider->hide();
    EXPECT_EQ(events.back(), "ended");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ended"), 1);
}

} // namespace
