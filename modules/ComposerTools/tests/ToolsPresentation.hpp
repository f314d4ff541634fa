#pragma once

#include <ComposerTools/ComposerToolsViewController.hpp>

#include <platform/ui/WindowHost.hpp>

#include <SettleEvents.hpp>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace composer_tools_test {

// Shows the tools screen as the root of a window of the given size, as the editor presents it, and lets it settle.
inline void presentInWindow(platform::ui::WindowHost& window,
    const std::shared_ptr<composer_tools::ComposerToolsViewController>& host, QSize size)
{
    window.resize(size);
    window.setRootViewController(host);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    host->didPresent();
    platform::async::testing::settleEvents();
}

} // namespace composer_tools_test
