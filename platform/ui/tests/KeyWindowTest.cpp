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
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(KeyWindow, IsTheActiveMainWindow)
{
    QMainWindow window;
    showActive(window);
    EXPECT_EQ(keyWindow(), &window);
    EXPECT_EQ(keyWindow(QGuiApplication::primaryScreen()), &window);
}

TEST(KeyWindow, FallsBackToAnyActiveWindow)
{
    QWidget window;
    showActive(window);
    EXPECT_EQ(keyWindow(), &window);
}

TEST(KeyWindow, IsNothingOffTheGivenScreenOrWithoutAnActiveWindow)
{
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
