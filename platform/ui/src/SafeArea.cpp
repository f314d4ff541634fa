#include <platform/ui/SafeArea.hpp>

#include <QWidget>

#include <algorithm>

namespace platform::ui {

geometry::EdgeInsets safeAreaInsets(const QWidget& widget)
{
    const QWidget* window = widget.window();
    const QRect content = window->contentsRect();
    const QRect own(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return {
        static_cast<double>(std::max(0, content.top() - own.top())),
        static_cast<double>(std::max(0, content.left() - own.left())),
        static_cast<double>(std::max(0, own.bottom() - content.bottom())),
        static_cast<double>(std::max(0, own.right() - content.right())),
    };
}

QRect safeAreaRect(const QWidget& widget)
{
    const auto insets = safeAreaInsets(widget);
    return widget.rect().adjusted(static_cast<int>(insets.left), static_cast<int>(insets.top),
        -static_cast<int>(insets.right), -static_cast<int>(insets.bottom));
}

} // namespace platform::ui
