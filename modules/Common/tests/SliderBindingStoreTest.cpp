#include <Common/ReactiveStore.hpp>
#include <Common/SliderBinding.hpp>
#include <Common/UndoStack.hpp>

#include <SliderGestures.hpp>

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::ui::test_support::handleCenter;
using platform::ui::test_support::moveTo;
using platform::ui::test_support::press;
using platform::ui::test_support::release;

// An editor's model: an opacity, with scratch state while a drag is in progress.
struct OpacityModel {
    using UndoableModel = float;

    float opacity = 0.5F;
    bool dragging = false;

    bool hasScratch() const { return dragging; }
    float undoableModel() const { return opacity; }
    void setUndoableModel(float value) { opacity = value; }
};

enum class OpacityStep { initial, beginDrag, drag, endDrag };

struct OpacityAction {
    OpacityStep step = OpacityStep::initial;
    bool isUndo() const { return false; }
};

using Store = common::ReactiveStore<OpacityModel, OpacityAction>;

Store::Mutation dragging(bool on, OpacityStep step)
{
    return [on, step](const OpacityModel& model) {
        return std::optional(Store::State { OpacityModel { model.opacity, on }, OpacityAction { step } });
    };
}

TEST(SliderBindingStore, ADragIsRecordedForUndoOnceItEnds)
{
    auto slider = std::make_unique<platform::ui::Slider>();
    slider->setFixedSize(220, 30);
    slider->setCurrentValue(0.5F);
    slider->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get()));

    const auto binding = common::bindSlider(
        slider.get(), dragging(true, OpacityStep::beginDrag),
        [](float value) -> Store::Mutation {
            return [value](const OpacityModel& model) {
                return std::optional(
                    Store::State { OpacityModel { value, model.dragging }, OpacityAction { OpacityStep::drag } });
            };
        },
        dragging(false, OpacityStep::endDrag));
    const auto undoStack = common::UndoStack<float>::create(100);
    Store store("OPACITY STORE", OpacityModel {}, OpacityAction {}, { binding }, undoStack);

    std::vector<OpacityStep> steps;
    platform::reactive::DisposeBag bag;
    store.stateObservable()
        .subscribe([&steps](const Store::State& state) { steps.push_back(state.action.step); })
        .disposed(bag);

    const QPoint start = handleCenter(*slider);
    press(*slider, start);
    moveTo(*slider, start + QPoint(20, 0));
    moveTo(*slider, start + QPoint(40, 0));
    EXPECT_TRUE(store.model().dragging);
    EXPECT_FALSE(undoStack->canUndo());
    release(*slider, start + QPoint(40, 0));

    const float dropped = slider->currentValue();
    EXPECT_EQ(steps,
        (std::vector<OpacityStep> { OpacityStep::initial, OpacityStep::beginDrag, OpacityStep::drag, OpacityStep::drag,
            OpacityStep::endDrag }));
    EXPECT_EQ(store.model().opacity, dropped);
    EXPECT_FALSE(store.model().dragging);
    // Only the finished drag was recorded: one undo goes back to where the drag started.
    EXPECT_EQ(undoStack->undo(), std::optional(0.5F));
    EXPECT_FALSE(undoStack->canUndo());
}

} // namespace
