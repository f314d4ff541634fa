#include <Common/SliderBinding.hpp>

#include <SliderGestures.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using common::SliderControlEvent;
using platform::reactive::Disposable;
using platform::reactive::DisposeBag;

using Events = std::vector<SliderControlEvent>;

// Records the control events of the shown slider.
class SliderBindingTest : public platform::ui::test_support::ShownSliderTest {
protected:
    Disposable record(Events& events, bool* completed = nullptr)
    {
        return common::sliderControlEvents(slider.get())
            .subscribe([&events](const SliderControlEvent& event) { events.push_back(event); }, {},
                [completed] {
                    if (completed != nullptr) {
                        *completed = true;
                    }
                });
    }
};

TEST_F(SliderBindingTest, TapWithoutDraggingBeginsAndEndsWithTheSameValue)
{
    Events events;
    DisposeBag bag;
    record(events).disposed(bag);
    const QPoint at = handleCenter();
    press(at);
    release(at);
    EXPECT_EQ(events, (Events { SliderControlEvent::began(2.0F), SliderControlEvent::ended(2.0F) }));
}

TEST_F(SliderBindingTest, DraggingBackAndForthReportsEachNewValueOnce)
{
    Events events;
    DisposeBag bag;
    record(events).disposed(bag);
    const QPoint start = handleCenter();
    press(start);
    moveTo(start + QPoint(30, 0));
    const float right = slider->currentValue();
    moveTo(start + QPoint(30, 0));
    moveTo(start);
    moveTo(start + QPoint(30, 0));
    release(start + QPoint(30, 0));

    ASSERT_GT(right, 2.0F);
    EXPECT_EQ(events,
        (Events { SliderControlEvent::began(2.0F), SliderControlEvent::changed(right),
            SliderControlEvent::changed(2.0F), SliderControlEvent::changed(right), SliderControlEvent::ended(right) }));
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_NE(events[i], events[i - 1]);
    }
}

TEST_F(SliderBindingTest, EachTouchHasItsOwnEventsAndValuesSetInCodeAreNotReported)
{
    Events events;
    DisposeBag bag;
    record(events).disposed(bag);
    slider->setCurrentValue(5.0F);
    const QPoint first = handleCenter();
    press(first);
    release(first);
    slider->setCurrentValue(1.0F);
    const QPoint second = handleCenter();
    press(second);
    release(second);
    EXPECT_EQ(events,
        (Events { SliderControlEvent::began(5.0F), SliderControlEvent::ended(5.0F), SliderControlEvent::began(1.0F),
            SliderControlEvent::ended(1.0F) }));
}

TEST_F(SliderBindingTest, AbsentHandlersAreSkippedAndTheOthersStillCalled)
{
    std::vector<float> began;
    std::vector<float> ended;
    DisposeBag bag;
    common::controlEventObservable(
        slider.get(), [&began](float value) { began.push_back(value); }, {},
        [&ended](float value) { ended.push_back(value); })
        .disposed(bag);
    const QPoint start = handleCenter();
    press(start);
    moveTo(start + QPoint(50, 0));
    release(start + QPoint(50, 0));
    EXPECT_EQ(began, std::vector<float> { 2.0F });
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_GT(ended[0], 2.0F);
}

TEST_F(SliderBindingTest, DisposingTheSubscriptionStopsTheHandlers)
{
    int calls = 0;
    const Disposable subscription = common::controlEventObservable(
        slider.get(), [&calls](float) { ++calls; }, [&calls](float) { ++calls; }, [&calls](float) { ++calls; });
    const QPoint start = handleCenter();
    press(start);
    subscription.dispose();
    moveTo(start + QPoint(50, 0));
    release(start + QPoint(50, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(SliderBindingTest, ASliderDestroyedDuringATouchEndsItAndCompletes)
{
    Events events;
    bool completed = false;
    DisposeBag bag;
    record(events, &completed).disposed(bag);
    press(handleCenter());
    slider.reset();
    EXPECT_EQ(events, (Events { SliderControlEvent::began(2.0F), SliderControlEvent::ended(2.0F) }));
    EXPECT_TRUE(completed);
}

TEST_F(SliderBindingTest, TheStreamDoesNotKeepTheSliderAndIsEmptyWithoutIt)
{
    const auto events = common::sliderControlEvents(slider.get());
    slider.reset();
    for (const auto& stream : { events, common::sliderControlEvents(nullptr) }) {
        int values = 0;
        bool completed = false;
        stream.subscribe([&values](const SliderControlEvent&) { ++values; }, {}, [&completed] { completed = true; })
            .dispose();
        EXPECT_EQ(values, 0);
        EXPECT_TRUE(completed);
    }
}

// A store-like model: the value and whether a drag is in progress; the action names the step.
struct Model {
    float value = 0;
    bool dragging = false;
};

enum class Action { begin, change, end };

using Mutation = std::function<std::optional<std::pair<Model, Action>>(const Model&)>;

Mutation beginDrag()
{
    return [](const Model& model) { return std::optional(std::pair(Model { model.value, true }, Action::begin)); };
}

Mutation endDrag()
{
    return [](const Model& model) { return std::optional(std::pair(Model { model.value, false }, Action::end)); };
}

TEST_F(SliderBindingTest, BoundSliderEmitsBeginChangesAndEndAsMutations)
{
    const auto change = [](float value) -> Mutation {
        return [value](const Model&) { return std::optional(std::pair(Model { value, true }, Action::change)); };
    };
    const auto changeWithModel = [](float value, const Model& model) {
        return std::optional(std::pair(Model { value, model.dragging }, Action::change));
    };
    const std::vector<platform::reactive::Observable<Mutation>> bindings {
        common::bindSlider(slider.get(), beginDrag(), change, endDrag()),
        common::bindSliderVariant(slider.get(), beginDrag(), changeWithModel, endDrag()),
    };

    for (const auto& binding : bindings) {
        Model model;
        std::vector<Action> actions;
        std::vector<Model> states;
        DisposeBag bag;
        binding
            .subscribe([&](const Mutation& mutation) {
                if (const auto next = mutation(model)) {
                    model = next->first;
                    actions.push_back(next->second);
                    states.push_back(model);
                }
            })
            .disposed(bag);
        slider->setCurrentValue(2.0F);
        const QPoint start = handleCenter();
        press(start);
        moveTo(start + QPoint(40, 0));
        const float dragged = slider->currentValue();
        release(start + QPoint(40, 0));

        EXPECT_EQ(actions, (std::vector<Action> { Action::begin, Action::change, Action::end }));
        ASSERT_EQ(states.size(), 3U);
        EXPECT_TRUE(states[0].dragging);
        EXPECT_EQ(states[1].value, dragged);
        EXPECT_TRUE(states[1].dragging);
        EXPECT_EQ(states[2].value, dragged);
        EXPECT_FALSE(states[2].dragging);
    }
}

TEST_F(SliderBindingTest, BoundSliderDropsRepeatedValuesThatTheControlLetsThrough)
{
    // The signals are emitted by hand: a control that reports the same value twice in a row, which the real
    // slider never does, so only the binding's own filter can drop the repeats.
    std::vector<float> changes;
    std::vector<Action> actions;
    const auto change = [&changes](float value) -> Mutation {
        changes.push_back(value);
        return [value](const Model&) { return std::optional(std::pair(Model { value, true }, Action::change)); };
    };
    DisposeBag bag;
    common::bindSlider(slider.get(), beginDrag(), change, endDrag())
        .subscribe([&actions](const Mutation& mutation) {
            if (const auto next = mutation(Model {})) {
                actions.push_back(next->second);
            }
        })
        .disposed(bag);

    slider->setCurrentValue(3.0F);
    emit slider->touchBegan(3.0F);
    for (const float value : { 3.0F, 3.0F, 4.0F, 4.0F, 4.0F, 3.0F }) {
        slider->setCurrentValue(value);
        emit slider->userValueChanged(value);
    }
    emit slider->touchEnded(3.0F);

    EXPECT_EQ(changes, (std::vector<float> { 3.0F, 4.0F, 3.0F }));
    EXPECT_EQ(
        actions, (std::vector<Action> { Action::begin, Action::change, Action::change, Action::change, Action::end }));
}

} // namespace
