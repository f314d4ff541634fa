// The node tools panel: its buttons follow the node selection, and their taps edit the selected nodes.
#include "support/PanelHost.hpp"

#include <Drawing/ModifyToolPropertiesViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include "support/ShotChecks.hpp"

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using model::DrawingSequenceDocument;

DrawingSequenceDocument withNodes(std::optional<std::vector<DrawingSequenceDocument::NodeAddress>> nodes)
{
    auto document = documentWith({ square(0, 0, 10), square(20, 0, 10) }, std::set<std::int64_t> { 0, 1 });
    document.selectedTool = model::DrawingToolType::modify;
    document.selectedNodeAddresses = std::move(nodes);
    return document;
}

std::vector<bool> enabledStates(const ModifyToolPropertiesViewController& panel)
{
    return { panel.smoothButton()->isEnabled(), panel.cornerButton()->isEnabled(), panel.deleteButton()->isEnabled() };
}

TEST(NodeToolsPanel, ButtonsAreEnabledExactlyWhileNodesAreSelected)
{
    struct Case {
        const char* name;
        std::optional<std::vector<DrawingSequenceDocument::NodeAddress>> nodes;
        bool enabled;
    };
    const Case cases[] = {
        { "no node selection", std::nullopt, false },
        { "empty node selection", std::vector<DrawingSequenceDocument::NodeAddress> {}, false },
        { "one node", std::vector<DrawingSequenceDocument::NodeAddress> { { 1, 0, 2 } }, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto panel = std::make_shared<ModifyToolPropertiesViewController>();
        EXPECT_EQ(panel->toolType(), model::DrawingToolType::modify);
        EXPECT_EQ(enabledStates(*panel), std::vector<bool>(3, true)) << "enabled before the first refresh";
        PanelHost host;
        const auto store = host.storeFor(*panel, withNodes(test.nodes));
        EXPECT_EQ(enabledStates(*panel), std::vector<bool>(3, test.enabled));
    }
}

TEST(NodeToolsPanel, TapsEditTheSelectedNodesAndATapWithNothingToDoPublishesNothing)
{
    PanelHost host;
    auto panel = std::make_shared<ModifyToolPropertiesViewController>();
    const auto store
        = host.storeFor(*panel, withNodes(std::vector<DrawingSequenceDocument::NodeAddress> { { 0, 0, 1 } }));
    host.show(*panel);
    ASSERT_EQ(panel->view()->size(), ModifyToolPropertiesViewController::panelSize);
    EXPECT_EQ(panel->smoothButton()->geometry().size(), QSize(44, 40));

    const auto before = store->model().document;
    QTest::mouseClick(panel->cornerButton(), Qt::LeftButton);
    ASSERT_EQ(host.actions.back(), DrawingAction::selectedElementsModified);
    QTest::mouseClick(panel->smoothButton(), Qt::LeftButton);
    ASSERT_EQ(host.actions.back(), DrawingAction::selectedElementsModified);
    EXPECT_NE(elementsOf(drawingAt(store->model().document))[0], elementsOf(drawingAt(before))[0]);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document))[1], elementsOf(drawingAt(before))[1]);

    QTest::mouseClick(panel->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document))[0].shape()->paths[0].nodes.size(), 3U);
    EXPECT_FALSE(
        store->model().document.selectedNodeAddresses && !store->model().document.selectedNodeAddresses->empty());
    EXPECT_EQ(enabledStates(*panel), std::vector<bool>(3, false)) << "the delete cleared the node selection";

    // With no node selected the edits find nothing to do.
    panel->smoothButton()->setEnabled(true);
    const std::size_t published = host.actions.size();
    QTest::mouseClick(panel->smoothButton(), Qt::LeftButton);
    EXPECT_EQ(host.actions.size(), published);
}

TEST(NodeToolsPanel, TheDeleteKeyDeletesTheSelectedNodesAndNothingWithoutThem)
{
    PanelHost host;
    auto panel = std::make_shared<ModifyToolPropertiesViewController>();
    const auto store
        = host.storeFor(*panel, withNodes(std::vector<DrawingSequenceDocument::NodeAddress> { { 0, 0, 1 } }));
    host.show(*panel);
    panel->addShortcuts(*host.parent->view());
    QWidget* window = host.parent->view();

    typeKey(window, Qt::Key_Delete);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document))[0].shape()->paths[0].nodes.size(), 3U);
    const std::size_t published = host.actions.size();
    typeKey(window, Qt::Key_Delete);
    EXPECT_EQ(host.actions.size(), published) << "with no node selected the key does nothing";
}

TEST(NodeToolsPanel, Screenshots)
{
    // Drawn as the node selection leaves them: enabled with a node selected, dimmed without.
    const std::pair<const char*, std::optional<std::vector<DrawingSequenceDocument::NodeAddress>>> states[] = {
        { "drawing-node-tools-panel", std::vector<DrawingSequenceDocument::NodeAddress> { { 0, 0, 1 } } },
        { "drawing-node-tools-panel-disabled", std::nullopt },
    };
    std::vector<std::shared_ptr<ModifyToolPropertiesViewController>> panels;
    std::vector<std::unique_ptr<PanelStore>> stores;
    std::vector<std::pair<QImage, QImage>> shots;
    std::vector<QRect> buttons;
    for (const auto& state : states) {
        const char* name = state.first;
        const auto& nodes = state.second;
        const bool enabled = nodes.has_value();
        shots.push_back(platform::ui::testing::writeScreenshots(
            name,
            [&](QWidget& window) {
                auto panel = panels.emplace_back(std::make_shared<ModifyToolPropertiesViewController>());
                stores.push_back(std::make_unique<PanelStore>(*panel, withNodes(nodes)));
                panel->view()->setParent(&window);
                panel->view()->move(16, 16);
                return panel->view();
            },
            QSize(200, 106),
            [&](const QImage&, platform::ui::Appearance) {
                buttons.clear();
                for (const auto* button : { panels.back()->smoothButton(), panels.back()->cornerButton(),
                         panels.back()->deleteButton() }) {
                    EXPECT_TRUE(button->isVisible()) << name;
                    EXPECT_EQ(button->isEnabled(), enabled) << name;
                    buttons.push_back(platform::ui::testing::placedInWindow(*button));
                }
            }));
        // The panel's surface shows between the node buttons and the delete button.
        const QRect frame(QPoint(16, 16), ModifyToolPropertiesViewController::panelSize);
        expectPanelShot(shots.back(), frame, QPoint(frame.left() + 106, frame.top() + 42));
    }
    // The dimmed buttons look different where they stand; the layout keeps them in place.
    ASSERT_EQ(buttons.size(), 3U);
    for (const QRect& button : buttons) {
        EXPECT_TRUE(shots[0].first.copy(button) != shots[1].first.copy(button)) << button.x();
        EXPECT_TRUE(shots[0].second.copy(button) != shots[1].second.copy(button)) << button.x();
    }
}

} // namespace
