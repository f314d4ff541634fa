#pragma once

#include <platform/ui/Appearance.hpp>

#include <QSize>

namespace platform::ui {

enum class SizeClass { unspecified, compact, regular };

// What a screen adapts to: the size classes of its window and the appearance.
struct TraitCollection {
    SizeClass horizontalSizeClass = SizeClass::unspecified;
    SizeClass verticalSizeClass = SizeClass::unspecified;
    Appearance appearance = Appearance::light;

    bool isRegularRegular() const
    {
        return horizontalSizeClass == SizeClass::regular && verticalSizeClass == SizeClass::regular;
    }
    bool isVerticallyCompact() const { return verticalSizeClass == SizeClass::compact; }
    bool isCompactRegular() const
    {
        return horizontalSizeClass == SizeClass::compact && verticalSizeClass == SizeClass::regular;
    }

    friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

// A window narrower than this is horizontally compact (a phone held upright, a narrow split).
inline constexpr int regularWidthThreshold = 600;
// A window lower than this is vertically compact (a phone held sideways).
inline constexpr int regularHeightThreshold = 480;

// The traits of a window of the given size.
TraitCollection traitsForWindowSize(const QSize& size, Appearance appearance);

} // namespace platform::ui
