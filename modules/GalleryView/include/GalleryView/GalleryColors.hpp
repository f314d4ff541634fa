#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace gallery_view {

// A named colour of the gallery for the application's current appearance; none when it is missing.
[[nodiscard]] std::optional<QColor> galleryColor(const QString& name);

} // namespace gallery_view
