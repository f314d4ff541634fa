#include <platform/ui/Fonts.hpp>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace platform::ui {

QFont systemFont(qreal pixelSize)
{
    QFont font = QGuiApplication::font();
    const qreal size = std::isfinite(pixelSize) ? std::clamp(pixelSize, 1.0, 4096.0) : 1.0;
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

} // namespace platform::ui
