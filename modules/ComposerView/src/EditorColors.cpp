#include "EditorColors.hpp"

#include <platform/ui/NamedAssets.hpp>

#include <QPalette>
#include <QWidget>

namespace composer_view {

QColor requiredColor(const char* name, platform::ui::Appearance appearance)
{
    const auto color = platform::ui::namedColor(QString::fromLatin1(name), appearance);
    if (!color) {
        qFatal("named colour %s is missing", name);
    }
    return *color;
}

void fillBackground(QWidget* view, const QColor& color)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

} // namespace composer_view
