#include <platform/ui/Traits.hpp>

namespace platform::ui {

TraitCollection traitsForWindowSize(const QSize& size, Appearance appearance)
{
    const auto classOf
        = [](int extent, int threshold) { return extent < threshold ? SizeClass::compact : SizeClass::regular; };
    if (size.isEmpty()) {
        return { SizeClass::unspecified, SizeClass::unspecified, appearance };
    }
    return { classOf(size.width(), regularWidthThreshold), classOf(size.height(), regularHeightThreshold), appearance };
}

} // namespace platform::ui
