#include <GalleryView/GalleryColors.hpp>

#include <platform/ui/Appearance.hpp>

namespace gallery_view {

std::optional<QColor> galleryColor(const QString& name)
{
    return platform::ui::namedColor(name, platform::ui::currentAppearance());
}

} // namespace gallery_view
