#include <HelpView/HelpViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/KeyboardOwner.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>
#include <platform/web/WebView.hpp>

#include <AppearanceScreenshots.hpp>

#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace help_view {
namespace {

using platform::ui::PresentationStyle;

class HelpViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_.resize(1024, 768);
        host_.setRootViewController(root_);
        ASSERT_TRUE(platform::testing::showActive(host_));
    }

    void TearDown() override { host_.setRootViewController(nullptr); }

    // Presents a help screen inside a navigation controller, as its callers do, and waits for its page.
    std::shared_ptr<HelpViewController> present(const QString& filename, bool waitForPage = true)
    {
        auto help = std::make_shared<HelpViewController>(
            filename, std::nullopt, PresentationStyle::fullScreen, [this](const QUrl& url) { opened_.push_back(url); });
        QSignalSpy loaded(&help->webView(), &platform::web::WebView::loadFinished);
        root_->present(std::make_shared<platform::ui::NavigationController>(help), false);
        clock_.runUntilIdle();
        if (waitForPage) {
            EXPECT_TRUE(loaded.wait(30000) && loaded.first().first().toBool());
        }
        return help;
    }

    QVariant evaluate(HelpViewController& help, const QString& script)
    {
        auto answer = std::make_shared<std::optional<QVariant>>();
        help.webView().runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 30000)) << script.toStdString();
        return answer->value_or(QVariant());
    }

    platform::testing::FocusLock focus_;
    platform::ui::WindowHost host_;
    std::shared_ptr<platform::ui::ViewController> root_ = std::make_shared<platform::ui::ViewController>();
    platform::ui::ManualAnimationClock clock_;
    std::vector<QUrl> opened_;
};

TEST_F(HelpViewControllerTest, ShowsThePageUnderTheTitleWithContentsAndDone)
{
    const auto help = present(QStringLiteral("help_ipad"));
    EXPECT_EQ(help->title(), common::localizedString(QStringLiteral("help.title")));
    EXPECT_EQ(help->webView().url().path(), QStringLiteral("/help_ipad.html"));
    EXPECT_TRUE(help->contentsButton()->isVisible());
    EXPECT_TRUE(help->doneButton()->isVisible());
    EXPECT_GT(
        help->doneButton()->mapTo(&host_, QPoint(0, 0)).x(), help->contentsButton()->mapTo(&host_, QPoint(0, 0)).x())
        << "Done is the outermost item";
    EXPECT_EQ(help->popoverPresentationStyle(), PresentationStyle::fullScreen);
}

TEST_F(HelpViewControllerTest, LinksStayInsideGoToTheBrowserOrAreRefused)
{
    const auto help = present(QStringLiteral("help_ipad"));
    const QUrl page = help->webView().url();
    struct Link {
        const char* href;
        std::optional<QUrl> opened;
    };
    const Link links[] = {
        { "https://plumo3.org/help", QUrl(QStringLiteral("https://plumo3.org/help")) },
        { "http://example.org/a", QUrl(QStringLiteral("http://example.org/a")) },
        { "https://example.org:8443/b", QUrl(QStringLiteral("https://example.org:8443/b")) },
        { "mailto:someone@example.org", std::nullopt },
        { "javascript:void(0)", std::nullopt },
        { "file:///etc/hostname", std::nullopt },
    };
    for (const auto& [href, opened] : links) {
        opened_.clear();
        evaluate(*help,
            QStringLiteral(
                "(() => { const a = document.createElement('a'); a.href = '%1'; document.body.appendChild(a);"
                " a.click(); return true; })()")
                .arg(QString::fromLatin1(href)));
        QTest::qWait(300);
        if (opened) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !opened_.empty(); }, 20000)) << href;
            EXPECT_EQ(opened_, std::vector<QUrl> { *opened }) << href;
        } else {
            EXPECT_TRUE(opened_.empty()) << href;
        }
        EXPECT_EQ(help->webView().url().adjusted(QUrl::RemoveFragment), page) << href;
    }

    evaluate(*help, QStringLiteral("document.querySelector('a[href=\"#keys\"]').click(); true"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->webView().url().fragment() == QStringLiteral("keys"); }, 20000));
}

TEST_F(HelpViewControllerTest, HomeScrollsBackToTheTopAndEscapeCloses)
{
    const auto help = present(QStringLiteral("help_ipad"));
    evaluate(*help, QStringLiteral("document.body.style.minHeight = '5000px'; window.scrollTo(0, 1500); true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(*help, QStringLiteral("window.scrollY")).toInt() > 0; }, 20000));
    // Loading a page can take the window's activation; keys go to the active window.
    ASSERT_TRUE(platform::testing::showActive(host_));
    help->view()->setFocus();
    platform::testing::keyClickActive(help->view(), Qt::Key_Home);
    EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(*help, QStringLiteral("window.scrollY")).toInt() == 0; }, 20000));

    help->view()->setFocus();
    platform::testing::keyClickActive(help->view(), Qt::Key_Escape);
    clock_.runUntilIdle();
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

struct EscapeCase {
    const char* name;
    PresentationStyle style;
};

// Escape closes the page as soon as it shows, in each way its callers present it, with nothing clicked first: the
// key goes where the window system sends it, to the window that has the keyboard.
TEST_F(HelpViewControllerTest, EscapeClosesThePageAsSoonAsItShows)
{
    for (const EscapeCase c : { EscapeCase { "page sheet", PresentationStyle::pageSheet },
             EscapeCase { "full screen", PresentationStyle::fullScreen },
             EscapeCase { "popover", PresentationStyle::popover } }) {
        ASSERT_TRUE(platform::testing::showActive(host_)) << c.name;
        auto help = std::make_shared<HelpViewController>(QStringLiteral("help_ipad"), QSize(540, 480),
            PresentationStyle::fullScreen, [this](const QUrl& url) { opened_.push_back(url); });
        std::shared_ptr<platform::ui::ViewController> presented = help;
        if (c.style == PresentationStyle::popover) {
            help->setModalPresentationStyle(PresentationStyle::popover);
            help->popoverOptions().sourceView = root_->view();
            help->popoverOptions().sourceRect = QRect(20, 20, 40, 40);
        } else {
            presented = std::make_shared<platform::ui::NavigationController>(help);
            presented->setModalPresentationStyle(c.style);
        }
        QSignalSpy loaded(&help->webView(), &platform::web::WebView::loadFinished);
        root_->present(presented, false);
        clock_.runUntilIdle();
        ASSERT_TRUE(loaded.wait(30000) && loaded.first().first().toBool()) << c.name;
        // The page takes the keyboard back once loaded, through the window system: the activation comes a moment
        // later, unless another test's program has taken the keyboard meanwhile.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return QGuiApplication::focusWindow() != nullptr || platform::testing::anotherProgramHasTheKeyboard();
            },
            20000))
            << c.name;
        if (QGuiApplication::focusWindow() == nullptr) {
            ASSERT_TRUE(platform::testing::showActive(*help->view()->window())) << c.name;
        }
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                clock_.runUntilIdle();
                return root_->presentedViewController() == nullptr;
            },
            20000))
            << c.name;
        if (root_->presentedViewController() != nullptr) {
            root_->dismiss(false);
            clock_.runUntilIdle();
        }
    }
}

TEST_F(HelpViewControllerTest, AMissingPageLeavesAnEmptyPageAndWorkingButtons)
{
    const auto help = present(QStringLiteral("no_such_page"), false);
    QTest::qWait(200);
    EXPECT_TRUE(help->webView().url().isEmpty());
    QTest::mouseClick(help->contentsButton(), Qt::LeftButton);
    QTest::mouseClick(help->doneButton(), Qt::LeftButton);
    clock_.runUntilIdle();
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(HelpViewControllerTest, Screenshots)
{
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        ASSERT_TRUE(platform::testing::showActive(host_));
        const auto help = present(QStringLiteral("help_ipad"));
        QTest::qWait(300);
        host_.grab().save(platform::testing::artifactPath(QStringLiteral("help-page")
            + (appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png")));
        help->doneButtonTapped();
        clock_.runUntilIdle();
    }
}

} // namespace
} // namespace help_view
