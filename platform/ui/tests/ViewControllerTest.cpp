#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Focus.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/SafeArea.hpp>
#include <platform/ui/ViewController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform::ui;
using Log = std::vector<std::string>;

// A screen that writes each life-cycle call into a shared log.
class LoggingScreen : public ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<Log> log)
        : name_(std::move(name))
        , log_(std::move(log))
    {
        setTitle(QString::fromStdString(name_));
    }

    std::vector<TraitCollection> traitChanges;

protected:
    void viewDidLoad() override { add("load"); }
    void viewWillAppear(bool) override { add("willAppear"); }
    void viewDidAppear(bool) override { add("didAppear"); }
    void viewWillDisappear(bool) override { add("willDisappear"); }
    void viewDidDisappear(bool) override { add("didDisappear"); }
    void traitCollectionDidChange(const TraitCollection&) override { traitChanges.push_back(traitCollection()); }

private:
    void add(const char* what) { log_->push_back(name_ + "." + what); }

    std::string name_;
    std::shared_ptr<Log> log_;
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_shared<LoggingScreen>("A", log);
        navigation = std::make_shared<NavigationController>(root);
        host.resize(800, 600);
        host.setRootViewController(navigation);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 20000));
        log->clear();
    }

    std::shared_ptr<LoggingScreen> screen(const std::string& name)
    {
        return std::make_shared<LoggingScreen>(name, log);
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    ManualAnimationClock clock;
    WindowHost host;
    std::shared_ptr<LoggingScreen> root;
    std::shared_ptr<NavigationController> navigation;
};

TEST_F(ScreensTest, EachOperationCallsWillBeforeTheAnimationAndDidAfterIt)
{
    auto b = screen("B");
    auto c = screen("C");
    struct Step {
        const char* name;
        std::function<void()> operation;
        Log before;
        Log after;
    };
    const std::vector<Step> steps {
        { "push", [&] { navigation->pushViewController(b, true); }, { "B.load", "A.willDisappear", "B.willAppear" },
            { "A.didDisappear", "B.didAppear" } },
        { "pop", [&] { navigation->popViewController(true); }, { "B.willDisappear", "A.willAppear" },
            { "B.didDisappear", "A.didAppear" } },
        { "present", [&] { root->present(c, true); }, { "C.load", "C.willAppear" }, { "C.didAppear" } },
        { "dismiss", [&] { c->dismiss(true); }, { "C.willDisappear" }, { "C.didDisappear" } },
    };
    for (const Step& step : steps) {
        log->clear();
        step.operation();
        EXPECT_EQ(*log, step.before) << step.name;
        log->clear();
        clock.runUntilIdle();
        EXPECT_EQ(*log, step.after) << step.name;
    }
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST_F(ScreensTest, AFullScreenPresentationMakesThePresenterDisappearAndComeBack)
{
    auto c = screen("C");
    c->setModalPresentationStyle(PresentationStyle::fullScreen);
    root->present(c, false);
    EXPECT_EQ(*log, (Log { "C.load", "C.willAppear", "A.willDisappear", "C.didAppear", "A.didDisappear" }));
    EXPECT_EQ(c->view()->geometry(), host.rect());
    log->clear();
    c->dismiss(false);
    EXPECT_EQ(*log, (Log { "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear" }));
}

// A screen with a button that takes the focus, which may answer Escape itself.
class KeyedScreen : public ViewController {
public:
    explicit KeyedScreen(bool answersEscape)
        : answersEscape_(answersEscape)
    {
    }

    int escapes = 0;
    QPushButton* button() { return view()->findChild<QPushButton*>(); }

    bool performEscape() override
    {
        ++escapes;
        return answersEscape_;
    }

protected:
    void viewDidLoad() override { (new QPushButton(QStringLiteral("Inside"), view()))->setGeometry(10, 10, 80, 30); }

private:
    bool answersEscape_;
};

TEST_F(ScreensTest, ASheetOrFullScreenTakesTheKeysAndEscapeDismissesASheetTheScreenLeavesUnanswered)
{
    auto* behind = new QPushButton(QStringLiteral("Behind"), root->view());
    behind->show();
    behind->setFocus();
    ASSERT_EQ(host.focusWidget(), behind);
    const auto dismissed = [&] {
        return platform::async::MainQueue::runUntil(
            [&] {
                clock.advance(std::chrono::milliseconds(50));
                return root->presentedViewController() == nullptr;
            },
            std::chrono::seconds(20));
    };
    const struct {
        const char* name;
        PresentationStyle style;
        bool answers;
        bool closes;
    } cases[] = {
        { "page sheet", PresentationStyle::pageSheet, false, true },
        { "form sheet", PresentationStyle::formSheet, false, true },
        { "a sheet that answers Escape itself", PresentationStyle::pageSheet, true, false },
        { "full screen", PresentationStyle::fullScreen, false, false },
    };
    for (const auto& each : cases) {
        auto screen = std::make_shared<KeyedScreen>(each.answers);
        screen->setModalPresentationStyle(each.style);
        root->present(screen, false);
        EXPECT_EQ(host.focusWidget(), screen->button()) << each.name;
        QTest::keyClick(screen->button(), Qt::Key_Escape);
        EXPECT_EQ(screen->escapes, 1) << each.name;
        if (each.closes) {
            EXPECT_TRUE(dismissed()) << each.name;
        } else {
            platform::async::MainQueue::drain();
            QCoreApplication::processEvents();
            EXPECT_EQ(root->presentedViewController(), screen.get()) << each.name;
            screen->dismiss(false);
        }
        EXPECT_EQ(host.focusWidget(), behind) << each.name << ": the keys go back";
    }

    // In a presented stack the keys follow the top screen, and Escape is asked of it.
    auto first = std::make_shared<KeyedScreen>(false);
    auto stack = std::make_shared<NavigationController>(first);
    root->present(stack, false);
    EXPECT_EQ(host.focusWidget(), first->button());
    auto second = std::make_shared<KeyedScreen>(false);
    stack->pushViewController(second, false);
    EXPECT_EQ(host.focusWidget(), second->button());
    QTest::keyClick(second->button(), Qt::Key_Escape);
    EXPECT_EQ(second->escapes, 1);
    EXPECT_EQ(first->escapes, 0);
    EXPECT_TRUE(dismissed());
}

// A presented screen whose control has the keyboard keeps it when that control hides or Tab runs past it: the focus
// would go along the window's chain to the screen beneath, whose keys then answered.
TEST_F(ScreensTest, APresentedScreenKeepsTheKeysWhenItsFocusedControlHidesOrTabRunsOut)
{
    auto* behind = new QPushButton(QStringLiteral("Behind"), root->view());
    behind->show();
    // The screen beneath answers Ctrl+Z from anywhere inside it, as the editor does.
    int undos = 0;
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), root->view());
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(undo, &QShortcut::activated, root->view(), [&undos] { ++undos; });
    // Focus moves only in the active window; tests share the display, so it is made active before each step.
    QApplication::setActiveWindow(&host);
    behind->setFocus();
    QTest::keyClick(behind, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(undos, 1) << "the screen beneath answers its key";
    undos = 0;
    const struct {
        const char* name;
        PresentationStyle style;
        std::function<void(QPushButton&)> leave;
    } cases[] = {
        { "page sheet, control hidden", PresentationStyle::pageSheet, [](QPushButton& button) { button.hide(); } },
        { "full screen, control hidden", PresentationStyle::fullScreen, [](QPushButton& button) { button.hide(); } },
        { "custom, control hidden", PresentationStyle::custom, [](QPushButton& button) { button.hide(); } },
        { "custom, Tab", PresentationStyle::custom,
            [](QPushButton& button) { QTest::keyClick(&button, Qt::Key_Tab); } },
    };
    for (const auto& each : cases) {
        undos = 0;
        QApplication::setActiveWindow(&host);
        behind->setFocus();
        auto screen = std::make_shared<KeyedScreen>(true);
        screen->setModalPresentationStyle(each.style);
        root->present(screen, false);
        // A click on the control: a custom presentation gives the keys to its own view.
        screen->button()->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(host.focusWidget(), screen->button()) << each.name;
        each.leave(*screen->button());
        EXPECT_EQ(host.focusWidget(), screen->view()) << each.name;
        QTest::keyClick(host.focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undos, 0) << each.name << ": a key reached the screen beneath";
        screen->dismiss(false);
    }
}

// A screen with a button and its own Escape, as the help's sheet has.
class EscapingScreen : public ViewController {
public:
    int escapes = 0;

protected:
    void viewDidLoad() override
    {
        (new QPushButton(QStringLiteral("Done"), view()))->setGeometry(10, 10, 80, 30);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view());
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(escape, &QShortcut::activated, view(), [this] { ++escapes; });
    }
};

// A covered screen's window-wide shortcuts act neither unseen beneath a presented screen nor in the way of the
// presented screen's own keys; they come back as they were once it has gone.
TEST_F(ScreensTest, ACoveredScreenTakesNoShortcutsAndThePresentedScreenItsOwn)
{
    // The keys go to the active window: no other test program may take it meanwhile.
    const platform::testing::FocusLock focus;
    auto* behind = new QPushButton(QStringLiteral("Behind"), root->view());
    behind->show();
    std::map<std::string, int> beneath;
    const auto shortcut = [&](const QKeySequence& keys, const std::string& name) {
        auto* made = new QShortcut(keys, root->view());
        QObject::connect(made, &QShortcut::activated, root->view(), [&beneath, name] { ++beneath[name]; });
        return made;
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), "undo");
    shortcut(QKeySequence(Qt::Key_Escape), "escape");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), "disabled")->setEnabled(false);
    const auto press = [&](QKeyCombination keys) {
        QApplication::setActiveWindow(&host);
        QTest::keyClick(host.focusWidget(), keys.key(), keys.keyboardModifiers());
    };
    const struct {
        const char* name;
        PresentationStyle style;
    } cases[] = {
        { "page sheet", PresentationStyle::pageSheet },
        { "full screen", PresentationStyle::fullScreen },
        { "over full screen", PresentationStyle::overFullScreen },
        { "custom", PresentationStyle::custom },
        { "popover", PresentationStyle::popover },
    };
    for (const auto& each : cases) {
        beneath.clear();
        QApplication::setActiveWindow(&host);
        behind->setFocus();
        auto screen = std::make_shared<EscapingScreen>();
        screen->setModalPresentationStyle(each.style);
        screen->setPreferredContentSize(QSize(200, 150));
        root->present(screen, false);
        EXPECT_TRUE(holdsFocus(*screen->view())) << each.name << ": the keys go to the presented screen";
        press(Qt::CTRL | Qt::Key_Z);
        press(Qt::Key_Escape);
        // A shortcut made beneath while covered rests too.
        auto* later = shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), "later");
        press(Qt::CTRL | Qt::Key_K);
        EXPECT_EQ(beneath, (std::map<std::string, int> {})) << each.name;
        EXPECT_EQ(screen->escapes, 1) << each.name << ": the presented screen's own Escape";

        screen->dismiss(false);
        EXPECT_EQ(host.focusWidget(), behind) << each.name << ": the keys go back";
        for (const auto keys : { Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_D }) {
            press(keys);
        }
        EXPECT_EQ(beneath, (std::map<std::string, int> { { "later", 1 }, { "undo", 1 } }))
            << each.name << ": back as they were";
        delete later;
    }

    // Beneath a stack of two presentations, the first presented screen rests as well, until the second has gone.
    beneath.clear();
    auto first = std::make_shared<EscapingScreen>();
    auto second = std::make_shared<EscapingScreen>();
    second->setModalPresentationStyle(PresentationStyle::pageSheet);
    root->present(first, false);
    int firsts = 0;
    auto* undoFirst = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), first->view());
    QObject::connect(undoFirst, &QShortcut::activated, first->view(), [&firsts] { ++firsts; });
    first->present(second, false);
    press(Qt::CTRL | Qt::Key_Z);
    press(Qt::Key_Escape);
    EXPECT_EQ(firsts, 0);
    EXPECT_EQ(first->escapes, 0);
    EXPECT_EQ(second->escapes, 1);
    second->dismiss(false);
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(beneath, (std::map<std::string, int> {})) << "the root stays covered by the first";
    first->dismiss(false);
}

// A popover opened from a button the click gave the keys to, or whose action let go of them, gives them back to
// where they were before, whether Escape or a click outside closes it.
TEST_F(ScreensTest, AClosedPopoverGivesTheKeysBackToWhereTheyWereBeforeItOpened)
{
    // The keys go to the active window: no other test program may take it meanwhile.
    const platform::testing::FocusLock focus;
    auto* text = new QLineEdit(root->view());
    text->setGeometry(20, 80, 200, 30);
    auto* source = new QPushButton(QStringLiteral("Font"), root->view());
    source->setGeometry(20, 20, 100, 30);
    auto* elsewhere = new QPushButton(QStringLiteral("Other"), root->view());
    elsewhere->setGeometry(600, 500, 100, 30);
    for (QWidget* widget : std::initializer_list<QWidget*> { text, source, elsewhere }) {
        widget->show();
    }
    bool letsGo = false;
    std::shared_ptr<KeyedScreen> popover;
    QObject::connect(source, &QPushButton::clicked, source, [&] {
        if (letsGo && host.focusWidget() != nullptr) {
            host.focusWidget()->clearFocus();
        }
        popover = std::make_shared<KeyedScreen>(false);
        popover->setModalPresentationStyle(PresentationStyle::popover);
        popover->setPreferredContentSize(QSize(200, 150));
        popover->popoverOptions().sourceView = source;
        root->present(popover, false);
    });
    const struct {
        const char* name;
        bool letsGo;
        std::function<void()> close;
    } cases[] = {
        { "Escape", false, [&] { QTest::keyClick(host.focusWidget(), Qt::Key_Escape); } },
        { "a click outside", false, [&] { QTest::mouseClick(elsewhere, Qt::LeftButton); } },
        { "the source's action lets go of the keys", true,
            [&] { QTest::keyClick(host.focusWidget(), Qt::Key_Escape); } },
    };
    for (const auto& each : cases) {
        letsGo = each.letsGo;
        QApplication::setActiveWindow(&host);
        text->setFocus();
        QTest::mouseClick(source, Qt::LeftButton);
        ASSERT_EQ(root->presentedViewController(), popover.get()) << each.name;
        EXPECT_EQ(host.focusWidget(), popover->button()) << each.name << ": the keys go to the popover";
        each.close();
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] {
                clock.advance(std::chrono::milliseconds(50));
                return root->presentedViewController() == nullptr;
            },
            std::chrono::seconds(20)))
            << each.name;
        EXPECT_EQ(host.focusWidget(), text) << each.name;
        QTest::keyClick(host.focusWidget(), Qt::Key_A);
        EXPECT_EQ(text->text().right(1), QStringLiteral("a")) << each.name << ": typing reaches the text";
    }
}

TEST_F(ScreensTest, RebuildingTheStackShowsOnlyTheNewTop)
{
    auto b = screen("B");
    auto c = screen("C");
    navigation->pushViewController(b, false);
    log->clear();
    navigation->setViewControllers({ root, c }, false);
    EXPECT_EQ(*log, (Log { "C.load", "B.willDisappear", "C.willAppear", "B.didDisappear", "C.didAppear" }));
    EXPECT_EQ(navigation->topViewController(), c.get());
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(c->navigationController(), navigation.get());
    EXPECT_TRUE(navigation->backButton()->isVisible());
    EXPECT_EQ(navigation->titleLabel()->text(), "C");
}

TEST_F(ScreensTest, TheBarKeepsItsTitleCentredAndItsTrailingItemsAtTheEdge)
{
    for (const bool pushed : { false, true }) {
        auto top = screen("Title");
        auto* done = new QPushButton(QStringLiteral("Done"));
        top->setNavigationBarItems({}, { done });
        navigation->setViewControllers(pushed ? std::vector<std::shared_ptr<ViewController>> { root, top }
                                              : std::vector<std::shared_ptr<ViewController>> { top },
            false);
        QApplication::processEvents();
        const QWidget* bar = navigation->titleLabel()->parentWidget();
        const QRect title = navigation->titleLabel()->geometry();
        EXPECT_NEAR(title.center().x(), bar->width() / 2, 2) << "back button shown: " << pushed;
        EXPECT_NEAR(done->mapTo(bar, QPoint(done->width(), 0)).x(), bar->width() - 8, 2)
            << "back button shown: " << pushed;
    }
}

TEST_F(ScreensTest, DismissCompletionsRunOnceWhateverHappens)
{
    int nothingPresented = 0;
    root->dismiss(true, [&] { ++nothingPresented; });
    EXPECT_EQ(nothingPresented, 1);

    auto c = screen("C");
    root->present(c, false);
    int first = 0;
    int second = 0;
    c->dismiss(true, [&] { ++first; });
    c->dismiss(true, [&] { ++second; });
    EXPECT_EQ(first + second, 0) << "both wait for the animation";
    clock.runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // The presenter goes while its dismissal animates: the completion still runs, once.
    auto presenter = screen("P");
    auto presented = screen("Q");
    host.setRootViewController(presenter);
    presenter->present(presented, false);
    int dropped = 0;
    presented->dismiss(true, [&] { ++dropped; });
    host.setRootViewController(nullptr);
    presenter.reset();
    clock.runUntilIdle();
    EXPECT_EQ(dropped, 1);
}

TEST_F(ScreensTest, APopoverLetsPassThroughViewsWorkAndAClickElsewhereDismissesIt)
{
    auto* source = new QPushButton("Source", root->view());
    source->setGeometry(20, 20, 100, 30);
    auto* passthrough = new QPushButton("Play", root->view());
    passthrough->setGeometry(20, 500, 100, 30);
    auto* elsewhere = new QPushButton("Other", root->view());
    elsewhere->setGeometry(600, 500, 100, 30);
    source->show();
    passthrough->show();
    elsewhere->show();

    auto c = screen("C");
    c->setModalPresentationStyle(PresentationStyle::popover);
    c->setPreferredContentSize(QSize(200, 150));
    c->popoverOptions().sourceView = source;
    c->popoverOptions().passthroughViews = { passthrough };
    int didDismiss = 0;
    c->popoverOptions().didDismiss = [&] { ++didDismiss; };
    root->present(c, false);
    ASSERT_EQ(root->presentedViewController(), c.get());
    const QRect bubble(c->view()->mapTo(&host, QPoint(0, 0)), c->view()->size());
    EXPECT_EQ(bubble.size(), QSize(200, 150));
    EXPECT_GT(bubble.top(), source->geometry().bottom()) << "below the source, the arrow pointing up at it";

    QSignalSpy passthroughClicks(passthrough, &QPushButton::clicked);
    QTest::mouseClick(passthrough, Qt::LeftButton);
    platform::async::MainQueue::drain();
    QCoreApplication::processEvents();
    EXPECT_EQ(passthroughClicks.count(), 1);
    EXPECT_EQ(root->presentedViewController(), c.get());

    QSignalSpy otherClicks(elsewhere, &QPushButton::clicked);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            clock.advance(std::chrono::milliseconds(50));
            return root->presentedViewController() == nullptr;
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(otherClicks.count(), 0) << "the dismissing click goes no further";
    EXPECT_EQ(didDismiss, 1);

    // The keyboard does the same with Escape, unless the popover is to stay.
    bool mayDismiss = false;
    c->popoverOptions().shouldDismiss = [&] { return mayDismiss; };
    root->present(c, false);
    QTest::keyClick(source, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(root->presentedViewController(), c.get());
    mayDismiss = true;
    QTest::keyClick(source, Qt::Key_Escape);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            clock.advance(std::chrono::milliseconds(50));
            return root->presentedViewController() == nullptr;
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(didDismiss, 2);
}

// A page docked at a side of the window, over the screens: the popover keeps clear of it when it comes beside the
// source, also when the page docks after the popover showed, and stays as it is when the page is elsewhere.
TEST_F(ScreensTest, APopoverKeepsClearOfViewsItAvoidsBesideItsSource)
{
    auto* source = new QPushButton("Tutorial", root->view());
    source->setGeometry(350, 20, 100, 30);
    source->show();
    // A child of the window's own, as the tutorial page is.
    auto* page = new QWidget(&host);
    page->setGeometry(0, 0, 10, 10);
    const struct {
        const char* name;
        QRect docked;
        bool moves;
    } cases[] = {
        { "docked at the right", QRect(500, 20, 280, 560), true },
        { "docked at the left", QRect(20, 20, 280, 560), true },
        { "clear of the popover", QRect(20, 500, 60, 60), false },
    };
    for (const auto& each : cases) {
        page->hide();
        auto c = screen("C");
        c->setModalPresentationStyle(PresentationStyle::popover);
        c->setPreferredContentSize(QSize(400, 200));
        c->popoverOptions().sourceView = source;
        c->popoverOptions().avoidedViews = { page };
        root->present(c, false);
        const auto bubble = [&c, this] { return QRect(c->view()->mapTo(&host, QPoint(0, 0)), c->view()->size()); };
        const QRect alone = bubble();
        EXPECT_EQ(alone.size(), QSize(400, 200)) << each.name;

        // The page docks while the popover shows.
        page->setGeometry(each.docked);
        page->show();
        page->raise();
        EXPECT_FALSE(bubble().intersects(page->geometry())) << each.name;
        EXPECT_EQ(bubble() != alone, each.moves) << each.name;
        EXPECT_GT(bubble().top(), source->geometry().bottom()) << each.name << ": below the source still";
        c->dismiss(false);
    }
}

TEST_F(ScreensTest, PopoverAndSheetScreenshots)
{
    auto* source = new QPushButton("Colours", root->view());
    source->setGeometry(340, 20, 120, 32);
    source->show();
    auto popover = screen("Popover");
    popover->setModalPresentationStyle(PresentationStyle::popover);
    popover->setPreferredContentSize(QSize(240, 160));
    popover->popoverOptions().sourceView = source;
    root->present(popover, false);
    QCoreApplication::processEvents();
    const QImage withPopover = host.grab().toImage();
    withPopover.save(platform::testing::artifactPath(QStringLiteral("Popover.png")));
    // The arrow's tip touches the source's bottom edge, centred under it.
    const QPoint tip = source->mapTo(&host, QPoint(source->width() / 2, source->height()));
    EXPECT_EQ(withPopover.pixelColor(tip + QPoint(0, 8)), withPopover.pixelColor(tip + QPoint(0, 40)))
        << "the arrow is filled like the bubble";
    EXPECT_NE(withPopover.pixelColor(tip + QPoint(0, 40)), withPopover.pixelColor(5, host.height() - 5))
        << "the bubble stands out from the window";
    // The popover and a screen it holds know their arrow; a sheet has none.
    EXPECT_EQ(popover->popoverArrowDirection(), ArrowDirection::up);
    auto inside = screen("Inside");
    popover->embedChild(inside, popover->view());
    EXPECT_EQ(inside->popoverArrowDirection(), ArrowDirection::up);
    EXPECT_EQ(root->popoverArrowDirection(), std::nullopt);
    popover->dismiss(false);
    EXPECT_EQ(popover->popoverArrowDirection(), std::nullopt);

    auto sheet = screen("Sheet");
    sheet->setModalPresentationStyle(PresentationStyle::formSheet);
    sheet->setPreferredContentSize(QSize(400, 300));
    root->present(sheet, false);
    QCoreApplication::processEvents();
    host.grab().toImage().save(platform::testing::artifactPath(QStringLiteral("FormSheet.png")));
    EXPECT_EQ(QRect(sheet->view()->mapTo(&host, QPoint(0, 0)), sheet->view()->size()), QRect(200, 150, 400, 300))
        << "centred in the window";
    EXPECT_EQ(sheet->popoverArrowDirection(), std::nullopt);
    sheet->dismiss(false);
}

TEST_F(ScreensTest, TraitsFollowTheWindowSize)
{
    struct Case {
        QSize size;
        SizeClass horizontal;
        SizeClass vertical;
    };
    const Case cases[] = {
        { QSize(1024, 768), SizeClass::regular, SizeClass::regular },
        { QSize(390, 844), SizeClass::compact, SizeClass::regular },
        { QSize(844, 390), SizeClass::regular, SizeClass::compact },
    };
    for (const Case& c : cases) {
        host.resize(c.size);
        QCoreApplication::processEvents();
        EXPECT_EQ(root->traitCollection().horizontalSizeClass, c.horizontal) << c.size.width();
        EXPECT_EQ(root->traitCollection().verticalSizeClass, c.vertical) << c.size.width();
    }
    EXPECT_EQ(root->traitChanges.size(), 3U);
}

TEST(SafeArea, IsWhereAWidgetReachesOutsideTheWindowsContentRectangle)
{
    QWidget window;
    window.resize(400, 300);
    window.setContentsMargins(10, 20, 30, 40);
    QWidget full(&window);
    full.setGeometry(window.rect());
    QWidget inner(&window);
    inner.setGeometry(50, 50, 100, 100);
    QWidget bottomRight(&window);
    bottomRight.setGeometry(300, 200, 100, 100);

    EXPECT_EQ(safeAreaInsets(full), (platform::geometry::EdgeInsets { 20, 10, 40, 30 }));
    EXPECT_EQ(safeAreaInsets(inner), (platform::geometry::EdgeInsets {}));
    EXPECT_EQ(safeAreaInsets(bottomRight), (platform::geometry::EdgeInsets { 0, 0, 40, 30 }));
    EXPECT_EQ(safeAreaRect(full), QRect(10, 20, 360, 240));
}

} // namespace

namespace {

using namespace platform::ui;

// Slides the arriving view in from the left over 100 ms, then completes (or cancels) the transition.
class SlideFromLeft : public AnimatedTransitioning {
public:
    explicit SlideFromLeft(bool completes)
        : completes_(completes)
    {
    }

    std::chrono::milliseconds transitionDuration(const TransitionContext&) const override
    {
        return std::chrono::milliseconds(100);
    }

    void animateTransition(TransitionContext& context) override
    {
        ViewController* to = context.toViewController();
        const QRect final = context.finalFrame(*to);
        QWidget* view = to->view();
        const bool completes = completes_;
        Animator::animate(
            Timing { transitionDuration(context), Easing::linear, std::nullopt, std::chrono::milliseconds(0) },
            [view, final](double p) { view->move(static_cast<int>(final.x() - final.width() * (1.0 - p)), final.y()); },
            [&context, completes](bool) { context.completeTransition(completes); });
    }

private:
    bool completes_;
};

class SlidingDelegate : public TransitioningDelegate {
public:
    explicit SlidingDelegate(bool completes)
        : completes_(completes)
    {
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(ViewController&, ViewController&) override
    {
        return std::make_shared<SlideFromLeft>(completes_);
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(ViewController&) override { return nullptr; }

private:
    bool completes_;
};

TEST_F(ScreensTest, ACustomPresentationRunsItsOwnAnimationAndMayBeCancelled)
{
    for (const bool completes : { true, false }) {
        auto c = screen("C");
        c->setModalPresentationStyle(PresentationStyle::fullScreen);
        c->setTransitioningDelegate(std::make_shared<SlidingDelegate>(completes));
        int completions = 0;
        log->clear();
        root->present(c, true, [&] { ++completions; });
        clock.advance(std::chrono::milliseconds(50));
        EXPECT_EQ(c->view()->x(), -host.width() / 2) << "half way in from the left";
        EXPECT_EQ(completions, 0);
        clock.runUntilIdle();
        EXPECT_EQ(completions, 1);
        if (completes) {
            EXPECT_EQ(*log, (Log { "C.load", "C.willAppear", "A.willDisappear", "C.didAppear", "A.didDisappear" }));
            EXPECT_EQ(root->presentedViewController(), c.get());
            c->dismiss(false);
        } else {
            EXPECT_EQ(*log,
                (Log { "C.load", "C.willAppear", "A.willDisappear", "C.willDisappear", "A.willAppear", "C.didDisappear",
                    "A.didAppear" }));
            EXPECT_EQ(root->presentedViewController(), nullptr);
            EXPECT_EQ(c->view()->parentWidget(), nullptr);
        }
    }
}

TEST_F(ScreensTest, ACustomPushRunsTheProvidersAnimation)
{
    navigation->setTransitionProvider([](NavigationController::Operation operation, ViewController&, ViewController&) {
        return operation == NavigationController::Operation::push ? std::make_shared<SlideFromLeft>(true) : nullptr;
    });
    auto b = screen("B");
    navigation->pushViewController(b, true);
    clock.advance(std::chrono::milliseconds(50));
    EXPECT_LT(b->view()->x(), 0) << "coming in from the left, not the standard slide from the right";
    EXPECT_EQ(*log, (Log { "B.load", "A.willDisappear", "B.willAppear" }));
    clock.runUntilIdle();
    EXPECT_EQ(b->view()->x(), 0);
    EXPECT_EQ(log->back(), "B.didAppear");
}

// A screen that notes, as it goes, whether its view still stands.
class ScreenSeeingItsViewAtTheEnd : public ViewController {
public:
    explicit ScreenSeeingItsViewAtTheEnd(bool& viewStood)
        : viewStood_(viewStood)
    {
    }
    ~ScreenSeeingItsViewAtTheEnd() override { viewStood_ = isViewLoaded(); }

private:
    bool& viewStood_;
};

// A child's destructor may still reach into its view (to disconnect it); deleted with the parent's view first, it
// would reach freed widgets.
TEST(ViewControllerTeardown, EmbeddedChildrenGoWhileTheirViewsStillStand)
{
    for (const bool inNavigation : { false, true }) {
        bool viewStood = false;
        {
            auto parent = std::make_shared<ViewController>();
            auto child = std::make_shared<ScreenSeeingItsViewAtTheEnd>(viewStood);
            parent->embedChild(child, parent->view());
            child.reset();
            if (inNavigation) {
                const auto navigation = std::make_shared<NavigationController>(parent);
                navigation->view();
                parent.reset();
            }
        }
        EXPECT_TRUE(viewStood) << (inNavigation ? "in a navigation controller" : "alone");
    }
}

// A stream of a button's signals completes when the button goes, and what its subscriber held goes with it: here
// the last hold on the controller whose view the button is in, released while that view is being destroyed.
TEST(ViewControllerTeardown, AControllerReleasedWhileItsViewIsBeingDestroyedLeavesTheViewToThatDestruction)
{
    auto parent = std::make_shared<ViewController>();
    auto held = std::make_shared<ViewController>();
    const std::weak_ptr<ViewController> watched = held;
    held->view()->setParent(parent->view());
    const auto* button = new QPushButton(held->view());
    QObject::connect(button, &QObject::destroyed, [keeper = std::move(held)]() mutable { keeper.reset(); });
    parent.reset();
    EXPECT_TRUE(watched.expired());
}

} // namespace
