// The panel base: the panel on screen, the weak store and its refresh subscriptions.
#include "support/PanelHost.hpp"

#include <platform/reactive/Relays.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

// A panel that counts its refreshes of the brush size.
class CountingPanel final : public DrawingToolPropertiesViewController {
public:
    CountingPanel()
        : DrawingToolPropertiesViewController(QSize(200, 60))
    {
    }
    std::optional<model::DrawingToolType> toolType() const override { return model::DrawingToolType::brush; }

    std::vector<float> refreshedSizes;

protected:
    bool refreshes(const DrawingState& state) const override
    {
        return state.action == DrawingAction::brushSizeModified;
    }
    void refresh(const DrawingModel& model) override { refreshedSizes.push_back(model.document.brushSize); }
};

DrawingReducer settingBrushSize(float size)
{
    return [size](const DrawingModel& model) {
        DrawingModel next = model;
        next.document.brushSize = size;
        return std::optional(DrawingState { std::move(next), DrawingAction::brushSizeModified });
    };
}

TEST(DrawingToolPanelBase, EveryShowMakesThePanelCurrentAndAnyHideClearsIt)
{
    PanelHost host;
    auto first = std::make_shared<CountingPanel>();
    auto second = std::make_shared<CountingPanel>();
    EXPECT_TRUE(first->stateObservables().empty());

    host.show(*first);
    EXPECT_EQ(DrawingToolPropertiesViewController::current(), first.get());
    const QRect resting = first->view()->geometry();
    EXPECT_EQ(resting.bottom() + 1, host.toolbar->y() - 8);

    host.show(*second);
    EXPECT_EQ(DrawingToolPropertiesViewController::current(), second.get());
    host.show(*first);
    EXPECT_EQ(DrawingToolPropertiesViewController::current(), first.get()) << "already visible, still made current";
    EXPECT_EQ(first->view()->geometry(), resting) << "and left in place";

    ASSERT_TRUE(host.settle(second->hide()));
    EXPECT_EQ(DrawingToolPropertiesViewController::current(), nullptr) << "another panel's hide clears it";
    auto hidden = second->hide();
    EXPECT_TRUE(hidden.isFulfilled()) << "a panel not on screen is hidden at once";

    host.show(*second);
    ASSERT_EQ(DrawingToolPropertiesViewController::current(), second.get());
    ASSERT_TRUE(host.settle(second->hide()));
    host.show(*second);
    second->detach();
    second.reset();
    EXPECT_EQ(DrawingToolPropertiesViewController::current(), nullptr) << "released, the panel is no longer current";
}

TEST(DrawingToolPanelBase, TheStoreIsWeakAndEachSettingAddsARefreshSubscription)
{
    platform::reactive::PublishRelay<DrawingReducer> mutations;
    std::shared_ptr<DrawingStore> store
        = makeDrawingStore(documentWith({}), { mutations.asObservable() }, makeDrawingUndoStack());
    CountingPanel panel;

    panel.setStore(nullptr);
    mutations.accept(settingBrushSize(3));
    EXPECT_TRUE(panel.refreshedSizes.empty()) << "no store, no refresh";

    panel.setStore(store);
    EXPECT_EQ(panel.store(), store);
    mutations.accept(settingBrushSize(4));
    EXPECT_EQ(panel.refreshedSizes, (std::vector<float> { 3, 4 })) << "the latest state, then each new one";

    panel.setStore(store);
    panel.refreshedSizes.clear();
    mutations.accept(settingBrushSize(5));
    EXPECT_EQ(panel.refreshedSizes, (std::vector<float> { 5, 5 })) << "a second setting refreshes twice";

    mutations.accept([](const DrawingModel& model) {
        return std::optional(DrawingState { model, DrawingAction::fillColorModified });
    });
    EXPECT_EQ(panel.refreshedSizes.size(), 2U) << "other actions are filtered out";

    store.reset();
    EXPECT_EQ(panel.store(), nullptr);
}

TEST(DrawingToolPanelBase, EscapeHidesThePanelUnlessAGestureRuns)
{
    PanelHost host;
    platform::reactive::PublishRelay<DrawingReducer> mutations;
    std::shared_ptr<DrawingStore> store
        = makeDrawingStore(documentWith({}), { mutations.asObservable() }, makeDrawingUndoStack());
    auto panel = std::make_shared<CountingPanel>();
    panel->setStore(store);
    host.show(*panel);
    const auto withScratch = [&](bool scratch) {
        mutations.accept([scratch](const DrawingModel& model) {
            return std::optional(
                DrawingState { DrawingModel { model.document, scratch ? std::any(1) : std::any(), std::nullopt },
                    DrawingAction::brushSizeModified });
        });
    };
    withScratch(true);
    typeKey(host.parent->view(), Qt::Key_Escape);
    EXPECT_TRUE(panel->isVisible()) << "a gesture runs";
    withScratch(false);
    typeKey(host.parent->view(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(DrawingToolPropertiesViewController::current(), nullptr);
}

} // namespace
