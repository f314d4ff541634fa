#include <ComposerView/NamedColorCache.hpp>

namespace composer_view {

QColor NamedColorCache::color(const QString& name, const QColor& fallback)
{
    const platform::ui::Appearance appearance = platform::ui::currentAppearance();
    if (appearance_ != appearance) {
        colors_.clear();
        appearance_ = appearance;
    }
    auto found = colors_.find(name);
    if (found == colors_.end()) {
        found = colors_.emplace(name, platform::ui::namedColor(name, appearance)).first;
    }
    return found->second.value_or(fallback);
}

} // namespace composer_view
