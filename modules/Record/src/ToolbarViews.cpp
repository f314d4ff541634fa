#include "ToolbarViews.hpp"

#include <platform/ui/NamedAssets.hpp>

#include <QPalette>

#include <cstdio>
#include <cstdlib>

namespace record {

void setRequiredBackground(QWidget& view, const QString& colorName)
{
    const auto colour = platform::ui::namedColor(colorName);
    if (!colour) {
        std::fprintf(stderr, "Missing colour %s\n", qPrintable(colorName));
        std::abort();
    }
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, *colour);
    view.setPalette(palette);
}

void setPanelBackground(QWidget& view)
{
    setRequiredBackground(view, QStringLiteral("standardPanelBackground"));
}

} // namespace record
