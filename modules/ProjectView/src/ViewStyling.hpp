#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace project_view {

// The named colour, which must exist: the program stops without it.
QColor requiredNamedColor(const QString& name);
// Fills the view with a named colour; a missing colour leaves the view as it is.
void setOptionalBackground(QWidget& view, const QString& colorName);
// Fills the view with a named colour that must exist.
void setRequiredBackground(QWidget& view, const QString& colorName);

inline QRect centredRect(QPoint centre, QSize size)
{
    return { centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height() };
}

} // namespace project_view
