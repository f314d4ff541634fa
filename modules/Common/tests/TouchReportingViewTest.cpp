#include <Common/TouchReportingView.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using common::TouchReportingView;

struct CountingDelegate : common::TouchReportingViewDelegate {
    int reports = 0;
    void touchReportingViewDidReportTouch() override { ++reports; }
};

TEST(TouchReportingView, ReportsOnceForPressesOutsideTheExcludedViewsAndLetsThemThrough)
{
    struct Case {
        const char* name;
        const char* pressed;
        int reports;
    };
    const Case cases[] = {
        { "a free spot", "background", 1 },
        { "an excluded view", "excluded", 0 },
        { "an included view inside an excluded one", "included", 1 },
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(300, 200);
        auto* background = new QPushButton("background", &window);
        background->setGeometry(0, 150, 300, 50);
        auto* excluded = new QPushButton("excluded", &window);
        excluded->setGeometry(0, 0, 200, 100);
        auto* included = new QPushButton("included", excluded);
        included->setGeometry(10, 10, 50, 50);
        auto delegate = std::make_shared<CountingDelegate>();
        auto* reporting = new TouchReportingView({ excluded }, { included }, delegate, window.rect(), &window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        reporting->raise();

        QPushButton* target = window.findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively);
        for (auto* button : window.findChildren<QPushButton*>()) {
            if (button->text() == c.pressed) {
                target = button;
            }
        }
        QSignalSpy clicks(target, &QPushButton::clicked);
        QTest::mouseClick(target, Qt::LeftButton);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(delegate->reports, c.reports) << c.name;
        EXPECT_EQ(clicks.count(), 2) << c.name << ": the touch goes on to the views beneath";
        EXPECT_EQ(reporting->hasDelegate(), c.reports == 0) << c.name;
    }
}

TEST(TouchReportingView, HoldsItsDelegateWeakly)
{
    QWidget window;
    window.resize(100, 100);
    auto delegate = std::make_shared<CountingDelegate>();
    TouchReportingView reporting({}, {}, delegate, window.rect(), &window);
    delegate.reset();
    EXPECT_FALSE(reporting.hasDelegate());
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton);
}

} // namespace
