#include <platform/ui/StandardColors.hpp>

namespace platform::ui {

QColor defaultTintColor()
{
    return QColor(0x1f, 0x7f, 0xf5);
}

} // namespace platform::ui
