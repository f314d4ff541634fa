#include <Common/ColorChooserTab.hpp>

namespace common {

QString rawValue(ColorChooserTab tab)
{
    return tab == ColorChooserTab::ring ? QStringLiteral("ring") : QStringLiteral("palette");
}

std::optional<ColorChooserTab> colorChooserTabFromRawValue(const QString& rawValue)
{
    for (const auto tab : allColorChooserTabs) {
        if (common::rawValue(tab) == rawValue) {
            return tab;
        }
    }
    return std::nullopt;
}

int index(ColorChooserTab tab)
{
    return tab == ColorChooserTab::ring ? 1 : 0;
}

std::optional<ColorChooserTab> colorChooserTabFromIndex(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(allColorChooserTabs.size())) {
        return std::nullopt;
    }
    return allColorChooserTabs[static_cast<std::size_t>(index)];
}

void hash(platform::hashing::Hasher& hasher, ColorChooserTab tab)
{
    hasher.combine(index(tab));
}

} // namespace common
