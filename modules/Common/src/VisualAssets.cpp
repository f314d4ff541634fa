#include <Common/VisualAssets.hpp>

#include <platform/ui/Appearance.hpp>

#include <mutex>

namespace common {

void registerVisualAssets()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::ui::addAssetFolder(QStringLiteral(":/Libraries_Common")); });
}

} // namespace common
