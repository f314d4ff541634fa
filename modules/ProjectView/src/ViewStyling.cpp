#include "ViewStyling.hpp"

#include <platform/ui/NamedAssets.hpp>

#include <QPalette>

#include <cstdio>
#include <cstdlib>

namespace project_view {

QColor requiredNamedColor(const QString& name)
{
    const auto colour = platform::ui::namedColor(name);
    if (!colour) {
        std::fprintf(stderr, "Missing colour %s\n", qPrintable(name));
        std::abort();
    }
    return *colour;
}

namespace {

void fill(QWidget& view, const QColor& colour)
{
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, colour);
    view.setPalette(palette);
}

} // namespace

void setOptionalBackground(QWidget& view, const QString& colorName)
{
    if (const auto colour = platform::ui::namedColor(colorName)) {
        fill(view, *colour);
    }
}

void setRequiredBackground(QWidget& view, const QString& colorName)
{
    fill(view, requiredNamedColor(colorName));
}

} // namespace project_view
