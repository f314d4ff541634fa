#pragma once

class QWidget;

namespace common {

// How much room a window offers along one axis.
enum class SizeClass { unspecified, compact, regular };

struct TraitCollection {
    SizeClass horizontalSizeClass = SizeClass::unspecified;
    SizeClass verticalSizeClass = SizeClass::unspecified;

    friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

// Below these window sizes (device-independent pixels) an axis is compact. A desktop window at a usual size
// is regular in both directions; only a window shrunk below a phone-like size turns compact.
inline constexpr int compactWidthLimit = 600;
inline constexpr int compactHeightLimit = 480;

// The size classes of the window that holds `widget`, from that window's current size.
TraitCollection traitCollection(const QWidget& widget);

bool isRegularRegular(const TraitCollection& traits);
bool isVerticallyCompact(const TraitCollection& traits);
bool isCompactRegular(const TraitCollection& traits);

// Device pixels per device-independent pixel of the main screen: 1.0 on a standard-density desktop monitor,
// 2.0 and above on HiDPI ones; 1.0 when there is no screen.
double mainScreenScale();

} // namespace common
