#pragma once

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Appearance.hpp>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace platform::ui::testing {

// The application's palette for one appearance while it lives; the old palette comes back after.
class AppearanceScope {
public:
    explicit AppearanceScope(platform::ui::Appearance appearance)
        : saved_(QApplication::palette())
    {
        if (appearance == platform::ui::Appearance::light) {
            QPalette light;
            light.setColor(QPalette::Window, QColor(242, 242, 247));
            light.setColor(QPalette::WindowText, QColor(28, 28, 30));
            light.setColor(QPalette::Base, Qt::white);
            light.setColor(QPalette::Text, QColor(28, 28, 30));
            light.setColor(QPalette::Button, QColor(229, 229, 234));
            light.setColor(QPalette::ButtonText, QColor(28, 28, 30));
            QApplication::setPalette(light);
        } else {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(28, 28, 30));
            dark.setColor(QPalette::WindowText, QColor(242, 242, 247));
            dark.setColor(QPalette::Base, QColor(44, 44, 46));
            dark.setColor(QPalette::Text, QColor(242, 242, 247));
            dark.setColor(QPalette::Button, QColor(58, 58, 60));
            dark.setColor(QPalette::ButtonText, QColor(242, 242, 247));
            dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
            QApplication::setPalette(dark);
        }
    }
    ~AppearanceScope() { QApplication::setPalette(saved_); }
    AppearanceScope(const AppearanceScope&) = delete;
    AppearanceScope& operator=(const AppearanceScope&) = delete;

private:
    QPalette saved_;
};

// Where `widget` lies in its window, in the window's coordinates (those of a screenshot of the window).
inline QRect placedInWindow(const QWidget& widget)
{
    return { widget.mapTo(widget.window(), QPoint()), widget.size() };
}

// The mean colour of `area` of `image`.
inline QColor averageColour(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    double red = 0;
    double green = 0;
    double blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            red += colour.red();
            green += colour.green();
            blue += colour.blue();
        }
    }
    const double count = std::max(1.0, static_cast<double>(inside.width()) * inside.height());
    return QColor(static_cast<int>(red / count), static_cast<int>(green / count), static_cast<int>(blue / count));
}

// The largest difference of the two colours' red, green or blue.
inline int colourDistance(const QColor& a, const QColor& b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

// What a screenshot shows, judged while the window it was taken of still shows (its widgets alive and laid out).
using ScreenshotCheck = std::function<void(const QImage& image, platform::ui::Appearance appearance)>;

// Builds the widget once per appearance (inside a window filled with the appearance's background) and writes
// "<name>-light.png" and "<name>-dark.png" to the test artifacts, each checked by `check` when given. Returns the
// two images, light first.
inline std::pair<QImage, QImage> writeScreenshots(const QString& name,
    const std::function<QWidget*(QWidget& window)>& build, QSize size, const ScreenshotCheck& check = {})
{
    std::pair<QImage, QImage> images;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const AppearanceScope scope(appearance);
        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(size);
        build(window);
        window.show();
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        const bool light = appearance == platform::ui::Appearance::light;
        image.save(platform::testing::artifactPath(name + (light ? "-light.png" : "-dark.png")));
        (light ? images.first : images.second) = image;
        if (check) {
            check(image, appearance);
        }
        window.hide();
    }
    return images;
}

} // namespace platform::ui::testing
