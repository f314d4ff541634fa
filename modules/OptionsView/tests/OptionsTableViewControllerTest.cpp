#include <OptionsView/DoneButton.hpp>
#include <OptionsView/OptionsTableViewCell.hpp>
#include <OptionsView/OptionsTableViewController.hpp>

#include "AppearanceScreenshots.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace options_view;
using platform::async::MainQueue;

// The window's focus widget, also while another window is the active one.
QWidget* focused(platform::ui::ViewController& screen)
{
    return screen.view()->window()->focusWidget();
}

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

std::vector<int> checkedRows(const OptionsTableViewController& list)
{
    std::vector<int> rows;
    for (int row = 0; row < list.tableView()->rowCount(0); ++row) {
        if (list.cellAt(row)->accessory() == Accessory::checkmark) {
            rows.push_back(row);
        }
    }
    return rows;
}

// A settings screen presented as a sheet in a window, which pushes the option list.
class OptionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_shared<platform::ui::ViewController>();
        host.setRootViewController(root);
        host.resize(800, 600);
        ASSERT_TRUE(platform::testing::showActive(host));
        caller = std::make_shared<platform::ui::ViewController>();
        navigation = std::make_shared<platform::ui::NavigationController>(caller);
        navigation->setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
        navigation->setPreferredContentSize(QSize(420, 400));
        root->present(navigation, false);
    }

    void push(QStringList options, int selectedIndex, bool withHandler = true)
    {
        list = std::make_shared<OptionsTableViewController>();
        list->setTitle("Canvas Aspect Ratio");
        list->options = std::move(options);
        list->selectedIndex = selectedIndex;
        if (withHandler) {
            list->selectionHandler = [this](int row) { chosen.push_back(row); };
        }
        navigation->pushViewController(list, false);
        ASSERT_TRUE(waitFor([this] { return list->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
    }

    bool listPopped() const { return navigation->topViewController() == caller.get(); }

    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root;
    std::shared_ptr<platform::ui::ViewController> caller;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<OptionsTableViewController> list;
    std::vector<int> chosen;
    std::vector<std::shared_ptr<platform::ui::ViewController>> kept;
};

TEST_F(OptionListTest, ChecksOnlyARowThatExists)
{
    const QStringList three { "16:9", "4:3", "Automatic (use camera aspect ratio)" };
    struct Case {
        const char* name;
        QStringList options;
        int selectedIndex;
        std::vector<int> checked;
    };
    const std::vector<Case> cases {
        { "no current value", three, -1, {} },
        { "past the end", three, 3, {} },
        { "far below", three, -7, {} },
        { "empty list", {}, 0, {} },
        { "middle row", three, 1, { 1 } },
        { "last row", three, 2, { 2 } },
    };
    for (const Case& c : cases) {
        push(c.options, c.selectedIndex);
        EXPECT_EQ(list->tableView()->rowCount(0), c.options.size()) << c.name;
        for (int row = 0; row < c.options.size(); ++row) {
            EXPECT_EQ(list->cellAt(row)->label()->text(), c.options.at(row)) << c.name;
        }
        EXPECT_EQ(checkedRows(*list), c.checked) << c.name;
        EXPECT_NE(doneButton(*list), nullptr) << c.name << ": the Done rule holds for every list";
        navigation->popViewController(false);
    }
}

TEST_F(OptionListTest, AClickHandsTheRowToTheHandlerAndPops)
{
    push({ "MOV", "MP4", "HEVC" }, 1);
    // The checked row again still counts as a choice.
    QTest::mouseClick(list->cellAt(1), Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<int> { 1 });
    ASSERT_TRUE(waitFor([this] { return listPopped(); }));
    EXPECT_EQ(checkedRows(*list), std::vector<int> { 1 }) << "the list moves no checkmark itself";

    push({ "MOV", "MP4", "HEVC" }, 1);
    QTest::mouseClick(list->cellAt(2), Qt::LeftButton);
    EXPECT_EQ(chosen, (std::vector<int> { 1, 2 }));
    EXPECT_TRUE(waitFor([this] { return listPopped(); }));

    // Without a handler a click only pops.
    push({ "MOV", "MP4" }, 0, false);
    QTest::mouseClick(list->cellAt(1), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return listPopped(); }));
    EXPECT_EQ(chosen, (std::vector<int> { 1, 2 }));
}

TEST_F(OptionListTest, TheKeyboardWalksChoosesAndGoesBack)
{
    push({ "Disable", "Enable for animation & text", "Enable for all elements" }, 1);
    ASSERT_TRUE(focused(*list) == list->cellAt(1)) << "the keyboard starts on the checked row";
    QTest::keyClick(focused(*list), Qt::Key_Down);
    EXPECT_TRUE(focused(*list) == list->cellAt(2));
    QTest::keyClick(focused(*list), Qt::Key_Down);
    EXPECT_TRUE(focused(*list) == list->cellAt(2)) << "the last row stays";
    QTest::keyClick(focused(*list), Qt::Key_Up);
    QTest::keyClick(focused(*list), Qt::Key_Up);
    EXPECT_TRUE(focused(*list) == list->cellAt(0));
    QTest::keyClick(focused(*list), Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<int> { 0 });
    ASSERT_TRUE(waitFor([this] { return listPopped(); }));

    push({ "Disable", "Enable for animation & text" }, -1);
    QTest::keyClick(focused(*list), Qt::Key_Enter);
    EXPECT_EQ(chosen, (std::vector<int> { 0, 0 }));
    ASSERT_TRUE(waitFor([this] { return listPopped(); }));

    push({ "Disable", "Enable for animation & text" }, 0);
    QTest::keyClick(focused(*list), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(waitFor([this] { return listPopped(); }));
    EXPECT_EQ(chosen, (std::vector<int> { 0, 0 })) << "going back chooses nothing";
}

TEST_F(OptionListTest, DoneClosesTheWholePresentationAndIsNewOnEveryAppearance)
{
    push({ "High", "Low" }, 0);
    platform::ui::Button* first = doneButton(*list);
    ASSERT_NE(first, nullptr);
    // Another screen on top and back again: a new button in place of the first.
    const QPointer<platform::ui::Button> firstAlive(first);
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([this] { return navigation->topViewController() == list.get(); }));
    platform::ui::Button* second = doneButton(*list);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(firstAlive.isNull()) << "the earlier button is gone";
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(OptionListTest, EscapeIsDone)
{
    push({ "High", "Low" }, 0);
    QTest::keyClick(focused(*list), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
}

TEST_F(OptionListTest, InAnArrowedPopoverThereIsNoDone)
{
    root->dismiss(false);
    ASSERT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
    auto* source = new QPushButton("Settings", root->view());
    source->setGeometry(300, 500, 120, 32);
    source->show();
    caller = std::make_shared<platform::ui::ViewController>();
    navigation = std::make_shared<platform::ui::NavigationController>(caller);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    navigation->setPreferredContentSize(QSize(320, 300));
    navigation->popoverOptions().sourceView = source;
    navigation->popoverOptions().adaptivePresentationStyle
        = [](const platform::ui::TraitCollection&) { return platform::ui::PresentationStyle::none; };
    root->present(navigation, false);
    push({ "High", "Low" }, 0);
    EXPECT_EQ(doneButton(*list), nullptr);
    EXPECT_TRUE(list->trailingBarItems().empty());
}

// How many pixels of `area` stand out from the colour at `background`.
int standingOut(const QImage& image, const QRect& area, QPoint background)
{
    const QColor behind = image.pixelColor(background);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += platform::ui::testing::colourDistance(image.pixelColor(x, y), behind) > 40;
        }
    }
    return count;
}

TEST_F(OptionListTest, Screenshots)
{
    root->dismiss(false);
    const QStringList options { "16:9", "8:5", "4:3", "5:4", "1:1", "Automatic (use camera aspect ratio)" };
    std::shared_ptr<OptionsTableViewController> current;
    platform::ui::testing::writeScreenshots(
        "OptionList",
        [this, &options, &current](QWidget& window) {
            auto caller = std::make_shared<platform::ui::ViewController>();
            auto shown = std::make_shared<OptionsTableViewController>();
            shown->setTitle("Canvas Aspect Ratio");
            shown->options = options;
            shown->selectedIndex = 2;
            auto stack = std::make_shared<platform::ui::NavigationController>(caller);
            auto* windowHost = new platform::ui::WindowHost(&window);
            windowHost->resize(window.size());
            windowHost->setRootViewController(stack);
            stack->pushViewController(shown, false);
            kept = { stack, shown };
            current = shown;
            return windowHost;
        },
        QSize(420, 420),
        [&options, &current](const QImage& image, platform::ui::Appearance) {
            // The rows one under another across the window, each with its option; the check only on the third.
            int nextTop = 0;
            for (int row = 0; row < static_cast<int>(options.size()); ++row) {
                SCOPED_TRACE(row);
                OptionsTableViewCell* cell = current->cellAt(row);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->label()->text(), options[row]);
                const QRect placed = platform::ui::testing::placedInWindow(*cell);
                EXPECT_GE(placed.top(), nextTop);
                EXPECT_LE(placed.bottom(), image.height() - 1) << "every option shows";
                EXPECT_EQ(placed.width(), image.width());
                EXPECT_GE(placed.height(), 40);
                nextTop = placed.bottom();
                const int middle = placed.center().y();
                const QRect accessory(placed.right() - OptionsTableViewCell::accessoryWidth - 8, middle - 8,
                    OptionsTableViewCell::accessoryWidth + 4, 16);
                const int marked = standingOut(image, accessory, QPoint(placed.left() + 4, middle));
                if (row == 2) {
                    EXPECT_GT(marked, 8) << "the chosen option's checkmark";
                } else {
                    EXPECT_EQ(marked, 0);
                }
            }
        });
}

} // namespace
