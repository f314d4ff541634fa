#include <MetalGlobals/DisplayLink.hpp>

#include <platform/async/MainQueue.hpp>

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace metal_globals;

namespace {

// An animator's callback may drop the last owner of its link (the animator ends and takes the link with it);
// the link must not touch itself after the callback returns.
TEST(DisplayLinkTest, ACallbackMayDestroyItsOwnLink)
{
    QWindow window;
    window.resize(20, 20);
    window.show();
    const struct {
        const char* name;
        std::function<std::unique_ptr<DisplayLink>()> make;
    } kinds[] = {
        { "timer", [] { return std::make_unique<TimerDisplayLink>(); } },
        { "window", [&window] { return std::make_unique<WindowDisplayLink>(&window); } },
    };
    for (const auto& kind : kinds) {
        std::unique_ptr<DisplayLink> link = kind.make();
        int calls = 0;
        link->setCallback([&](const DisplayLink&) {
            ++calls;
            link.reset();
        });
        link->setPaused(false);
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return link == nullptr; }, std::chrono::seconds(20)))
            << kind.name;
        window.requestUpdate();
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1) << kind.name;
    }
}

} // namespace
