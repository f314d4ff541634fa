#pragma once

#include <HelpView/FloatingViewPosition.hpp>

#include <platform/ui/Traits.hpp>

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace help_view::placement {

inline constexpr double minimizedSize = 96;
inline constexpr double cardWidth = 304;
inline constexpr double undockedHeight = 288;
inline constexpr double edgeDistance = 136;

// What the card is laid out against, in the window's coordinates.
struct Surroundings {
    QSizeF window;
    QMarginsF safeArea; // left, top, right, bottom insets
    QRectF reference;
    platform::ui::TraitCollection traits;
};

// The rules that hold the card: docked beside the reference, in a safe-area corner, or a free frame (top,
// leading, width and height fixed in the window). The frame follows the surroundings when they change.
struct Placement {
    enum class Form { docked, corner, free };

    Form form = Form::free;
    FloatingViewPosition::Kind anchor = FloatingViewPosition::Kind::undocked;
    QRectF freeFrame;

    [[nodiscard]] QRectF frame(const Surroundings& surroundings) const;

    friend bool operator==(const Placement&, const Placement&) = default;
};

// An unplaced floating position becomes one centred on the reference; every other position stays.
[[nodiscard]] FloatingViewPosition placed(
    const FloatingViewPosition& position, double undockedHeight, const Surroundings& surroundings);

// The rules for a (placed) position.
[[nodiscard]] Placement placementFor(const FloatingViewPosition& position, double undockedHeight);

// The free form holding the card at its present frame.
[[nodiscard]] Placement placementForFrame(
    const QRectF& frame, const FloatingViewPosition& position, double undockedHeight);

// The corner a card goes to when minimised.
[[nodiscard]] FloatingViewPosition minimizedPosition(
    const FloatingViewPosition& position, const QPointF& cardCenter, const QSizeF& window);

// The docked side a floating card pins to.
[[nodiscard]] FloatingViewPosition pinnedPosition(const QPointF& cardCenter, const QSizeF& window);

// Where a floating card's top-left corner must move to lie 8 points inside the safe area.
[[nodiscard]] QPointF keptInside(const QRectF& frame, const QSizeF& window, const QMarginsF& safeArea);

// Where a drag's finger (in the window) sends the card, and whether it keeps a minimised card in a corner.
struct DragTarget {
    FloatingViewPosition target;
    bool keepCorner;
};
[[nodiscard]] DragTarget dragTarget(
    const QPointF& finger, const QSizeF& window, bool minimized, const FloatingViewPosition& maximizedPosition);

// The frame of a card dragged to a target, and the position it then has. `panOffset` is the finger's offset
// from the card's corner, or infinite to centre the card on the finger.
struct DragStep {
    QRectF frame;
    FloatingViewPosition position;
    QPointF panOffset;
};
[[nodiscard]] DragStep dragStep(const FloatingViewPosition& target, const QPointF& finger, const QPointF& panOffset,
    double undockedHeight, const Surroundings& surroundings);

} // namespace help_view::placement
