#include <platform/ui/NamedColorCache.hpp>

#include <platform/ui/NamedAssets.hpp>

namespace platform::ui {

QColor NamedColorCache::color(const QString& name, const QColor& fallback)
{
    const Appearance appearance = currentAppearance();
    if (appearance_ != appearance) {
        colors_.clear();
        appearance_ = appearance;
    }
    auto found = colors_.find(name);
    if (found == colors_.end()) {
        found = colors_.emplace(name, namedColor(name, appearance)).first;
    }
    return found->second.value_or(fallback);
}

} // namespace platform::ui
