#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/KeyWindow.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTest>

#include <memory>

namespace {

using platform::ui::keyWindow;

template <class W> void showActive(W& window)
{
    ASSERT_TRUE(platform::testing::showActive(window));
}

TEST(KeyWindow, IsTheActiveMainWindow)
{
    const platform::testing::FocusLock focus;
    QMainWindow window;
    showActive(window);
    EXPECT_EQ(keyWindow(), &window);
    EXPECT_EQ(keyWindow(QGuiApplication::primaryScreen()), &window);
}

TEST(KeyWindow, FallsBackToAnyActiveWindow)
{
    const platform::testing::FocusLock focus;
    QWidget window;
    showActive(window);
    EXPECT_EQ(keyWindow(), &window);
}

TEST(KeyWindow, IsNothingOffTheGivenScreenOrWithoutAnActiveWindow)
{
    const platform::testing::FocusLock focus;
    {
        QMainWindow window;
        showActive(window);
        EXPECT_EQ(keyWindow(nullptr), nullptr);
    }
    // The active window above has gone; nothing else is shown.
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(keyWindow(), nullptr);
}

} // namespace
