#include <Common/ViewUtilitiesLayoutConstraint.hpp>

#include <Common/ViewUtilitiesTraits.hpp>

#include "ViewUtilitiesMainThread.hpp"

namespace common {

LayoutConstraint::LayoutConstraint(double constant, QObject* parent)
    : QObject(parent)
    , constant_(constant)
{
}

void LayoutConstraint::setUsePixels(bool usePixels)
{
    assertMainThread();
    if (usePixels) {
        convertPixelsToPoints(mainScreenScale());
    }
}

void LayoutConstraint::convertPixelsToPoints(double screenScale)
{
    constant_ /= screenScale;
}

} // namespace common
