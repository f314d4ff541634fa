#pragma once

#include <platform/ui/Appearance.hpp>

#include <QColor>
#include <QString>

#include <map>
#include <optional>

namespace platform::ui {

// Named colours of the current appearance for code that paints often: each name is read once while the appearance
// stays (reading one opens resource files), and read again after the appearance changes.
class NamedColorCache {
public:
    // The colour of that name in the current appearance, or the fallback when there is none.
    [[nodiscard]] QColor color(const QString& name, const QColor& fallback);

private:
    std::optional<Appearance> appearance_;
    std::map<QString, std::optional<QColor>> colors_;
};

} // namespace platform::ui
