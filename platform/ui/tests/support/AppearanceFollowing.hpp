#pragma once

#include <AppearanceScreenshots.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui::testing {

// A screen as a test opened it: what keeps it open, and how its pieces look now.
struct OpenedScreen {
    std::shared_ptr<void> keep;
    std::function<std::vector<QImage>()> look;
};

// A solid picture of one colour, for pieces whose look is a colour.
inline QImage swatch(const QColor& colour)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Opens the screen in each appearance and keeps how it looks; then opens it in the light one, switches the
// application to dark and back, and checks after each switch that it comes to look as when it was opened that way.
inline ::testing::AssertionResult followsAppearance(const std::function<OpenedScreen()>& open)
{
    const auto settled = [](const OpenedScreen& screen) {
        QApplication::processEvents();
        platform::async::MainQueue::drain();
        return screen.look();
    };
    const auto matches = [](const std::vector<QImage>& shown, const std::vector<QImage>& expected) {
        if (shown.size() != expected.size()) {
            return ::testing::AssertionFailure() << shown.size() << " pieces, expected " << expected.size();
        }
        for (std::size_t piece = 0; piece < shown.size(); ++piece) {
            if (auto same = platform::testing::imagesMatch(shown[piece], expected[piece], 8); !same) {
                return same << " (piece " << piece << ")";
            }
        }
        return ::testing::AssertionSuccess();
    };
    std::map<Appearance, std::vector<QImage>> opened;
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const AppearanceScope scope(appearance);
        const OpenedScreen screen = open();
        opened[appearance] = settled(screen);
    }
    if (matches(opened[Appearance::light], opened[Appearance::dark])) {
        return ::testing::AssertionFailure() << "the screen looks the same in both appearances";
    }
    std::optional<AppearanceScope> scope(std::in_place, Appearance::light);
    const OpenedScreen screen = open();
    for (const auto appearance : { Appearance::dark, Appearance::light }) {
        scope.reset();
        scope.emplace(appearance);
        std::vector<QImage> shown;
        const bool followed = platform::async::MainQueue::runUntil(
            [&] {
                shown = settled(screen);
                return static_cast<bool>(matches(shown, opened[appearance]));
            },
            std::chrono::seconds(20));
        if (!followed) {
            return matches(shown, opened[appearance])
                << (appearance == Appearance::dark ? " after switching to dark" : " after switching back to light");
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace platform::ui::testing
