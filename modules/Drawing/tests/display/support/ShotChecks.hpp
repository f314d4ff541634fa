#pragma once

// What a screenshot of a panel shows: where it differs from the window's background, and the colours the
// panel's surface takes in each appearance.
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Appearance.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace drawing_test {

// The window backgrounds of the screenshots' two appearances.
inline QColor shotBackground(platform::ui::Appearance appearance)
{
    return appearance == platform::ui::Appearance::light ? QColor(242, 242, 247) : QColor(28, 28, 30);
}

// A translucent colour as it shows over an opaque one.
inline QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    const auto mix = [a](int t, int b) { return static_cast<int>(std::lround(t * a + b * (1 - a))); };
    return { mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()) };
}

// The colour of a tool panel's surface over the window in that appearance.
inline QColor panelSurface(platform::ui::Appearance appearance)
{
    const QColor fill = platform::ui::namedColor(QStringLiteral("panelBackground"), appearance).value_or(Qt::magenta);
    return over(fill, shotBackground(appearance));
}

// The smallest rectangle, within `area`, of the pixels that differ from `background` by more than `tolerance`
// in a channel.
inline QRect paintedBounds(const QImage& shot, const QColor& background, QRect area = {}, int tolerance = 6)
{
    if (area.isNull()) {
        area = shot.rect();
    }
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) > tolerance || std::abs(c.green() - background.green()) > tolerance
                || std::abs(c.blue() - background.blue()) > tolerance) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Both shots show nothing outside the panel's `frame` within `area`, and the panel's surface in the appearance's
// colour at `free`, a point inside the panel that no control covers.
inline void expectPanelShot(
    const std::pair<QImage, QImage>& shots, const QRect& frame, const QPoint& free, QRect area = {})
{
    for (const auto& [image, appearance] : { std::pair { shots.first, platform::ui::Appearance::light },
             std::pair { shots.second, platform::ui::Appearance::dark } }) {
        const QRect painted = paintedBounds(image, shotBackground(appearance), area);
        EXPECT_FALSE(painted.isEmpty());
        EXPECT_TRUE(frame.contains(painted)) << painted.x() << ", " << painted.y() << " " << painted.width() << " x "
                                             << painted.height();
        EXPECT_TRUE(platform::testing::pixelMatches(image, free.x(), free.y(), panelSurface(appearance), 3));
    }
}

} // namespace drawing_test
