// The transform panel: which commands are enabled, the commands through a store, cut, copy and paste through the
// pasteboard, its keys, its width and its look.
#include "support/PanelHost.hpp"

#include <Drawing/DrawingElementPasteboard.hpp>
#include <Drawing/TransformToolPropertiesViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include "support/ShotChecks.hpp"

#include <platform/reactive/Relays.hpp>
#include <platform/ui/NamedPasteboard.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using Command = TransformToolPropertiesViewController::Command;

const Wrappers three { square(0, 0, 10, Qt::red), square(20, 0, 10, Qt::green), square(40, 0, 10, Qt::blue) };

model::DrawingElementWrapper groupOf(Wrappers elements)
{
    model::Symbol symbol;
    symbol.elements = std::move(elements);
    return symbol;
}

class TransformPanel : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::removeNamedPasteboard(QString::fromLatin1(drawingSelectToolPasteboardName)); }
    void TearDown() override
    {
        platform::ui::removeNamedPasteboard(QString::fromLatin1(drawingSelectToolPasteboardName));
    }

    std::shared_ptr<TransformToolPropertiesViewController> panel
        = std::make_shared<TransformToolPropertiesViewController>();
};

std::string enabledCommands(const TransformToolPropertiesViewController& panel)
{
    static const char* names[] = { "cut", "paste", "duplicate", "delete", "all", "none", "group", "ungroup", "front",
        "forward", "backward", "back", "flipH", "flipV", "copy" };
    std::string enabled;
    for (std::size_t index = 0; index < TransformToolPropertiesViewController::commandCount; ++index) {
        if (panel.button(static_cast<Command>(index))->isEnabled()) {
            enabled += std::string(enabled.empty() ? "" : " ") + names[index];
        }
    }
    return enabled;
}

TEST_F(TransformPanel, EnablesOnlyTheCommandsThatWouldChangeSomething)
{
    const std::string selected = "cut duplicate delete all none";
    const std::string flips = "flipH flipV copy";
    struct Case {
        const char* name;
        model::DrawingSequenceDocument document;
        std::string expected;
    };
    const Case cases[] = {
        { "no selected drawing", documentOf({ drawingOf(three) }, 4, std::set<std::int64_t> { 0 }), "" },
        { "nothing selected", documentWith(three), "all none" },
        { "top of several", documentWith(three, std::set<std::int64_t> { 2 }), selected + " backward back " + flips },
        { "bottom of several", documentWith(three, std::set<std::int64_t> { 0 }),
            selected + " front forward " + flips },
        { "the only element", documentWith({ three[0] }, std::set<std::int64_t> { 0 }), selected + " " + flips },
        { "0 and 2 of three", documentWith(three, std::set<std::int64_t> { 0, 2 }),
            selected + " group front forward backward back " + flips },
        { "1 and 2 of three", documentWith(three, std::set<std::int64_t> { 1, 2 }),
            selected + " group backward back " + flips },
        { "one group", documentWith({ groupOf(three), three[0] }, std::set<std::int64_t> { 0 }),
            selected + " ungroup front forward " + flips },
        { "past the end", documentWith(three, std::set<std::int64_t> { 1, 7 }),
            selected + " front forward backward back " + flips },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        panel->updateButtons(DrawingModel { test.document, {}, std::nullopt });
        EXPECT_EQ(enabledCommands(*panel), test.expected);
    }
}

TEST_F(TransformPanel, CommandsChangeTheDocumentThroughTheStoreAndThoseWithNothingToDoPublishNothing)
{
    struct Case {
        const char* name;
        Command command;
        std::set<std::int64_t> selection;
        std::optional<DrawingAction> action;
        Wrappers elements;
        std::optional<std::set<std::int64_t>> selectionAfter;
    };
    const Case cases[] = {
        { "forward 0 and 2", Command::forward, { 0, 2 }, DrawingAction::selectedElementsArranged,
            { three[1], three[0], three[2] }, std::set<std::int64_t> { 1, 2 } },
        { "backward 0 and 2", Command::backward, { 0, 2 }, DrawingAction::selectedElementsArranged,
            { three[0], three[2], three[1] }, std::set<std::int64_t> { 0, 1 } },
        { "forward 0 and 1", Command::forward, { 0, 1 }, DrawingAction::selectedElementsArranged,
            { three[2], three[0], three[1] }, std::set<std::int64_t> { 1, 2 } },
        { "to back 2", Command::toBack, { 2 }, DrawingAction::selectedElementsArranged,
            { three[2], three[0], three[1] }, std::set<std::int64_t> { 0 } },
        { "delete 1", Command::remove, { 1 }, DrawingAction::elementAddedOrRemoved, { three[0], three[2] },
            std::nullopt },
        { "duplicate 0", Command::duplicate, { 0 }, DrawingAction::elementAddedOrRemoved,
            { three[0], three[1], three[2], three[0] }, std::set<std::int64_t> { 3 } },
        { "select all when all are selected", Command::selectAll, { 0, 1, 2 }, std::nullopt, three,
            std::set<std::int64_t> { 0, 1, 2 } },
        { "group 0 and 2", Command::group, { 0, 2 }, DrawingAction::elementAddedOrRemoved,
            { groupOf({ three[0], three[2] }), three[1] }, std::set<std::int64_t> { 0 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto casePanel = std::make_shared<TransformToolPropertiesViewController>();
        PanelHost host;
        const auto store = host.storeFor(*casePanel, documentWith(three, test.selection));
        host.show(*casePanel);
        const std::size_t before = host.actions.size();
        casePanel->button(test.command)->setEnabled(true);
        QTest::mouseClick(casePanel->button(test.command), Qt::LeftButton);
        ASSERT_EQ(host.actions.size(), before + (test.action ? 1 : 0));
        if (test.action) {
            EXPECT_EQ(host.actions.back(), *test.action);
        }
        EXPECT_EQ(elementsOf(drawingAt(store->model().document)), test.elements);
        EXPECT_EQ(store->model().document.selectedElementIndexSet, test.selectionAfter);
    }
}

TEST_F(TransformPanel, SelectNoneWithoutASelectionPublishesNothing)
{
    PanelHost host;
    const auto store = host.storeFor(*panel, documentWith(three));
    const std::size_t before = host.actions.size();
    panel->button(Command::selectNone)->click();
    EXPECT_EQ(host.actions.size(), before);
}

TEST_F(TransformPanel, CopyEnablesPasteAndEachPasteAppendsAndSelectsItsCopies)
{
    PanelHost host;
    const auto store = host.storeFor(*panel, documentWith(three, std::set<std::int64_t> { 0, 2 }));
    host.show(*panel);
    EXPECT_FALSE(panel->button(Command::paste)->isEnabled()) << "nothing copied yet";
    const std::size_t before = host.actions.size();
    panel->button(Command::paste)->setEnabled(true);
    QTest::mouseClick(panel->button(Command::paste), Qt::LeftButton);
    EXPECT_EQ(host.actions.size(), before) << "a paste before any copy publishes nothing";

    QTest::mouseClick(panel->button(Command::copy), Qt::LeftButton);
    EXPECT_EQ(host.actions.size(), before) << "copy publishes nothing";
    EXPECT_TRUE(panel->button(Command::paste)->isEnabled());

    QTest::mouseClick(panel->button(Command::paste), Qt::LeftButton);
    QTest::mouseClick(panel->button(Command::paste), Qt::LeftButton);
    EXPECT_EQ(host.actions.back(), DrawingAction::elementAddedOrRemoved);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document)),
        (Wrappers { three[0], three[1], three[2], three[0], three[2], three[0], three[2] }));
    EXPECT_EQ(store->model().document.selectedElementIndexSet, (std::set<std::int64_t> { 5, 6 }));
}

TEST_F(TransformPanel, CutKeepsTheElementsOnThePasteboardAndDeletesOnlyWhatItCopied)
{
    PanelHost host;
    const auto store = host.storeFor(*panel, documentWith(three, std::set<std::int64_t> { 1 }));
    QTest::mouseClick(panel->button(Command::cut), Qt::LeftButton);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document)), (Wrappers { three[0], three[2] }));
    EXPECT_TRUE(panel->button(Command::paste)->isEnabled()) << "at once, before the store publishes";
    EXPECT_EQ(readDrawingElementsFromPasteboard(), (Wrappers { three[1] }));

    // A panel whose store is gone cannot copy: its cut deletes nothing, so nothing is lost.
    auto orphan = std::make_shared<TransformToolPropertiesViewController>();
    PanelStore orphanStore(*orphan, documentWith(three, std::set<std::int64_t> { 0 }));
    orphan->setStore(nullptr);
    orphan->button(Command::cut)->click();
    EXPECT_EQ(elementsOf(drawingAt(orphanStore.document())), three);
    EXPECT_EQ(readDrawingElementsFromPasteboard(), (Wrappers { three[1] }));
}

TEST_F(TransformPanel, PastesIntoAnotherEditorsDrawingAndIntoNoDrawingUnchanged)
{
    PanelHost host;
    const auto store = host.storeFor(*panel, documentWith(three, std::set<std::int64_t> { 2 }));
    panel->button(Command::copy)->click();

    auto other = std::make_shared<TransformToolPropertiesViewController>();
    PanelStore otherStore(*other, documentWith({ square(5, 5, 5) }));
    EXPECT_TRUE(other->button(Command::paste)->isEnabled());
    other->button(Command::paste)->click();
    EXPECT_EQ(elementsOf(drawingAt(otherStore.document())), (Wrappers { square(5, 5, 5), three[2] }));

    auto outOfRange = std::make_shared<TransformToolPropertiesViewController>();
    const auto document = documentOf({ drawingOf(three) }, 3);
    PanelStore outOfRangeStore(*outOfRange, document);
    const std::size_t before = outOfRangeStore.actions.size();
    outOfRange->button(Command::paste)->click();
    ASSERT_EQ(outOfRangeStore.actions.size(), before + 1);
    EXPECT_EQ(outOfRangeStore.actions.back(), DrawingAction::elementAddedOrRemoved);
    EXPECT_EQ(outOfRangeStore.document(), document);
}

TEST_F(TransformPanel, ButtonsKeepTheirStateDuringAGesture)
{
    platform::reactive::PublishRelay<DrawingReducer> gesture;
    std::shared_ptr<DrawingStore> store
        = makeDrawingStore(documentWith(three), { gesture.asObservable() }, makeDrawingUndoStack());
    panel->setStore(store);
    ASSERT_FALSE(panel->button(Command::cut)->isEnabled());
    gesture.accept([](const DrawingModel& model) {
        auto document = model.document;
        document.selectedElementIndexSet = std::set<std::int64_t> { 0 };
        return std::optional(DrawingState {
            DrawingModel { document, std::any(1), std::nullopt }, DrawingAction::elementSelectionModified });
    });
    EXPECT_FALSE(panel->button(Command::cut)->isEnabled()) << "a model with scratch state is skipped";
    gesture.accept([](const DrawingModel& model) {
        return std::optional(DrawingState {
            DrawingModel { model.document, {}, std::nullopt }, DrawingAction::elementSelectionModified });
    });
    EXPECT_TRUE(panel->button(Command::cut)->isEnabled());
}

TEST_F(TransformPanel, KeysClickTheirButtons)
{
    PanelHost host;
    const auto store = host.storeFor(*panel, documentWith(three, std::set<std::int64_t> { 0 }));
    host.show(*panel);
    panel->addShortcuts(*host.parent->view());
    QWidget* window = host.parent->view();

    typeKey(window, Qt::Key_C, Qt::ControlModifier);
    typeKey(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document)).size(), 4U);
    typeKey(window, Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(store->model().document.selectedElementIndexSet, (std::set<std::int64_t> { 0 }));
    typeKey(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(store->model().document.selectedElementIndexSet, (std::set<std::int64_t> { 0, 1, 2, 3 }));
    typeKey(window, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(elementsOf(drawingAt(store->model().document)).size(), 1U);
    typeKey(window, Qt::Key_Delete);
    EXPECT_TRUE(elementsOf(drawingAt(store->model().document)).empty());
    const std::size_t before = host.actions.size();
    typeKey(window, Qt::Key_Delete);
    EXPECT_EQ(host.actions.size(), before) << "a disabled command's key does nothing";
}

TEST_F(TransformPanel, TakesTheSuperviewsWidthLessSixteenUpToItsOwnAndLaysEveryButtonOutAlike)
{
    struct Case {
        int superviewWidth;
        int panelWidth;
    };
    for (const auto& test : { Case { 300, 284 }, Case { 500, 360 }, Case { 376, 360 } }) {
        SCOPED_TRACE(test.superviewWidth);
        auto casePanel = std::make_shared<TransformToolPropertiesViewController>();
        PanelHost host(QSize(test.superviewWidth, 400));
        host.show(*casePanel);
        EXPECT_EQ(casePanel->view()->size(), QSize(test.panelWidth, 132));
    }
    PanelHost host(QSize(500, 400));
    host.show(*panel);
    for (std::size_t index = 0; index < TransformToolPropertiesViewController::commandCount; ++index) {
        EXPECT_EQ(panel->button(static_cast<Command>(index))->size(), QSize(40, 40)) << index;
    }
    host.parent->view()->resize(300, 400);
    EXPECT_EQ(panel->view()->width(), 284) << "follows the superview";

    const auto layout = transformPanelLayout(360);
    EXPECT_EQ(layout.select, QRect(12, 22, 80, 40));
    EXPECT_EQ(layout.edit, QRect(100, 22, 120, 40));
    EXPECT_EQ(layout.duplicate, QRect(228, 22, 40, 40));
    EXPECT_EQ(layout.remove, QRect(276, 22, 40, 40));
    EXPECT_EQ(layout.filler, QRect(324, 22, 24, 40));
    EXPECT_EQ(layout.group, QRect(12, 82, 80, 40));
    EXPECT_EQ(layout.arrange, QRect(100, 82, 160, 40));
    EXPECT_EQ(layout.flip, QRect(268, 82, 80, 40));
}

TEST_F(TransformPanel, Screenshots)
{
    std::vector<std::shared_ptr<TransformToolPropertiesViewController>> panels;
    std::vector<std::pair<QImage, QImage>> shots;
    for (const auto& shot : { std::pair { "drawing-transform-panel", std::set<std::int64_t> { 0, 2 } },
             std::pair { "drawing-transform-panel-nothing-selected", std::set<std::int64_t> {} } }) {
        const auto& selection = shot.second;
        shots.push_back(platform::ui::testing::writeScreenshots(
            shot.first,
            [&](QWidget& window) {
                auto shown = panels.emplace_back(std::make_shared<TransformToolPropertiesViewController>());
                shown->updateButtons(DrawingModel { documentWith(three, selection), {}, std::nullopt });
                shown->view()->setParent(&window);
                shown->view()->move(16, 16);
                return shown->view();
            },
            QSize(392, 164)));
        // The panel's surface shows between the two rows of buttons.
        const QRect frame(QPoint(16, 16), TransformToolPropertiesViewController::panelSize);
        expectPanelShot(shots.back(), frame, QPoint(frame.center().x(), frame.top() + 72));
    }
    // Without a selection the commands on it are dimmed; the buttons stay where the layout puts them.
    const auto layout = transformPanelLayout(TransformToolPropertiesViewController::panelSize.width());
    for (const QRect& button : { layout.duplicate, layout.remove }) {
        const QRect at = button.translated(16, 16);
        EXPECT_TRUE(shots[0].first.copy(at) != shots[1].first.copy(at)) << button.x();
        EXPECT_TRUE(shots[0].second.copy(at) != shots[1].second.copy(at)) << button.x();
    }
}

} // namespace
