#include <Common/ViewUtilitiesTraits.hpp>

#include "ViewUtilitiesMainThread.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace common {

TraitCollection traitCollection(const QWidget& widget)
{
    assertMainThread();
    const QSize size = widget.window()->size();
    return { size.width() < compactWidthLimit ? SizeClass::compact : SizeClass::regular,
        size.height() < compactHeightLimit ? SizeClass::compact : SizeClass::regular };
}

bool isRegularRegular(const TraitCollection& traits)
{
    return traits.horizontalSizeClass == SizeClass::regular && traits.verticalSizeClass == SizeClass::regular;
}

bool isVerticallyCompact(const TraitCollection& traits)
{
    return traits.verticalSizeClass == SizeClass::compact;
}

bool isCompactRegular(const TraitCollection& traits)
{
    return traits.horizontalSizeClass == SizeClass::compact && traits.verticalSizeClass == SizeClass::regular;
}

double mainScreenScale()
{
    const QScreen* screen
        = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace common
