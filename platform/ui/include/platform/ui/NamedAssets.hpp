#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace platform::ui {

// Colours and images that the application names instead of building them in code. They are looked up
// through the search-path prefixes "colors:" and "images:" (QDir::addSearchPath; tests point them at folders
// of their own), then in the modules' resource folders, ":/Libraries_<Module>/colors" and ".../images".
//
// A colour is a file named like the colour holding one colour in a form QColor reads ("#1f7ff5",
// "#801f7ff5", "steelblue"). An image is a file named like the image, as it is or with ".svg" or ".png".

// Nothing when no such colour exists or its file does not hold a colour.
std::optional<QColor> namedColor(const QString& name);

// A null image when no such image exists or it cannot be read.
QImage namedImage(const QString& name);

} // namespace platform::ui
