#include "FloatingPlacement.hpp"

#include <cmath>
#include <limits>

namespace help_view::placement {
namespace {

using Kind = FloatingViewPosition::Kind;
using platform::ui::SizeClass;

bool isInfinite(const QPointF& point)
{
    return std::isinf(point.x()) && std::isinf(point.y());
}

QPointF infinitePoint()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return { infinity, infinity };
}

} // namespace

QRectF Placement::frame(const Surroundings& s) const
{
    const double width = s.window.width();
    const double height = s.window.height();
    switch (form) {
    case Form::free:
        return freeFrame;
    case Form::corner: {
        const bool bottom = anchor == Kind::cornerBottomLeft || anchor == Kind::cornerBottomRight;
        const bool left = anchor == Kind::cornerBottomLeft || anchor == Kind::cornerTopLeft;
        const double y = bottom ? height - s.safeArea.bottom() - 8 - minimizedSize : s.safeArea.top() + 8;
        const double x = left ? s.safeArea.left() + 8 : width - s.safeArea.right() - 8 - minimizedSize;
        return { x, y, minimizedSize, minimizedSize };
    }
    case Form::docked: {
        const bool verticalCompact = s.traits.verticalSizeClass == SizeClass::compact;
        const bool horizontalCompact = s.traits.horizontalSizeClass == SizeClass::compact;
        const double margin = verticalCompact || horizontalCompact ? 8 : 20;
        const double top = s.reference.top() + margin;
        const double bottom = verticalCompact ? height - s.safeArea.bottom() - 8 : s.reference.bottom() - margin;
        const double x
            = anchor == Kind::dockedLeft ? s.reference.left() + margin : s.reference.right() - margin - cardWidth;
        return { x, top, cardWidth, bottom - top };
    }
    }
    return freeFrame;
}

FloatingViewPosition placed(const FloatingViewPosition& position, double height, const Surroundings& s)
{
    if (!position.isUnplaced()) {
        return position;
    }
    return FloatingViewPosition::undocked(QPointF(s.reference.left() + (s.reference.width() - cardWidth) / 2,
        s.reference.top() + (s.reference.height() - height) / 2));
}

Placement placementFor(const FloatingViewPosition& position, double height)
{
    if (position.isDocked()) {
        return { Placement::Form::docked, position.kind(), {} };
    }
    if (position.isCorner()) {
        return { Placement::Form::corner, position.kind(), {} };
    }
    return { Placement::Form::free, Kind::undocked, QRectF(position.point(), QSizeF(cardWidth, height)) };
}

Placement placementForFrame(const QRectF& frame, const FloatingViewPosition& position, double height)
{
    return { Placement::Form::free, Kind::undocked,
        QRectF(frame.topLeft(), QSizeF(frame.width(), position.isFixed() ? frame.height() : height)) };
}

FloatingViewPosition minimizedPosition(
    const FloatingViewPosition& position, const QPointF& center, const QSizeF& window)
{
    if (position.kind() == Kind::dockedLeft) {
        return FloatingViewPosition::cornerTopLeft();
    }
    if (position.kind() == Kind::dockedRight) {
        return FloatingViewPosition::cornerTopRight();
    }
    const bool left = center.x() < window.width() * 0.5;
    const bool top = center.y() < window.height() * 0.5;
    if (top) {
        return left ? FloatingViewPosition::cornerTopLeft() : FloatingViewPosition::cornerTopRight();
    }
    return left ? FloatingViewPosition::cornerBottomLeft() : FloatingViewPosition::cornerBottomRight();
}

FloatingViewPosition pinnedPosition(const QPointF& center, const QSizeF& window)
{
    return center.x() < window.width() * 0.5 ? FloatingViewPosition::dockedLeft() : FloatingViewPosition::dockedRight();
}

QPointF keptInside(const QRectF& frame, const QSizeF& window, const QMarginsF& safe)
{
    const double x
        = std::min(window.width() - frame.width() - safe.right() - 8, std::max(frame.left(), safe.left() + 8));
    const double y
        = std::min(window.height() - frame.height() - safe.bottom() - 8, std::max(frame.top(), safe.top() + 8));
    return { x, y };
}

DragTarget dragTarget(
    const QPointF& finger, const QSizeF& window, bool minimized, const FloatingViewPosition& maximized)
{
    const double x = finger.x();
    const double y = finger.y();
    const double width = window.width();
    const double height = window.height();
    const double e = edgeDistance;
    const auto restored = [&](bool leftHalf) {
        if (maximized.isDocked()) {
            return leftHalf ? FloatingViewPosition::dockedLeft() : FloatingViewPosition::dockedRight();
        }
        return FloatingViewPosition::unplaced();
    };
    const bool leftBand = x < e;
    const bool rightBand = !leftBand && x >= width - e;
    if (leftBand || rightBand) {
        const auto top = leftBand ? FloatingViewPosition::cornerTopLeft() : FloatingViewPosition::cornerTopRight();
        const auto bottom
            = leftBand ? FloatingViewPosition::cornerBottomLeft() : FloatingViewPosition::cornerBottomRight();
        if (y < e) {
            return { top, minimized };
        }
        if (y >= height - e) {
            return { bottom, minimized };
        }
        if (minimized) {
            return { y < height * 0.5 ? top : bottom, true };
        }
        return { restored(leftBand), false };
    }
    const bool leftHalf = x < width * 0.5;
    if (minimized && y < e) {
        return { leftHalf ? FloatingViewPosition::cornerTopLeft() : FloatingViewPosition::cornerTopRight(), true };
    }
    if (minimized && y >= height - e) {
        return { leftHalf ? FloatingViewPosition::cornerBottomLeft() : FloatingViewPosition::cornerBottomRight(),
            true };
    }
    return { restored(leftHalf), false };
}

DragStep dragStep(const FloatingViewPosition& target, const QPointF& finger, const QPointF& panOffset, double height,
    const Surroundings& s)
{
    if (target.isCorner()) {
        const double half = minimizedSize / 2;
        return { QRectF(finger.x() - half, finger.y() - half, minimizedSize, minimizedSize), target, infinitePoint() };
    }
    if (target.isDocked()) {
        double panelHeight = 0;
        if (s.traits.verticalSizeClass == SizeClass::compact) {
            panelHeight = s.window.height() - s.reference.top() - s.safeArea.bottom() - 16;
        } else {
            panelHeight = s.reference.height() - (s.traits.horizontalSizeClass == SizeClass::compact ? 16 : 40);
        }
        const QPointF offset = isInfinite(panOffset) ? QPointF(cardWidth / 2, panelHeight * 0.5) : panOffset;
        return { QRectF(finger - offset, QSizeF(cardWidth, panelHeight)), target, panOffset };
    }
    const QPointF offset = isInfinite(panOffset) ? QPointF(cardWidth / 2, height * 0.5) : panOffset;
    return { QRectF(finger - offset, QSizeF(cardWidth, height)), FloatingViewPosition::undocked(finger - offset),
        panOffset };
}

} // namespace help_view::placement
