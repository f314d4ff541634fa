#include "FloatingPlacement.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace help_view {

void PrintTo(const FloatingViewPosition& position, std::ostream* out)
{
    *out << "position " << static_cast<int>(position.kind()) << " (" << position.point().x() << ", "
         << position.point().y() << ")";
}

namespace placement {
namespace {

using P = FloatingViewPosition;
using platform::ui::SizeClass;

const QSizeF window(1000, 800);

TEST(FloatingPlacementTest, EveryDragZoneSendsTheCardWhereItBelongs)
{
    struct Case {
        const char* name;
        QPointF finger;
        bool minimized;
        P maximized;
        P target;
        bool keep;
    };
    const P docked = P::dockedRight();
    const P floating = P::undocked(QPointF(100, 100));
    const Case cases[] = {
        { "top-left square", { 100, 100 }, false, docked, P::cornerTopLeft(), false },
        { "top-left square, minimised", { 100, 100 }, true, docked, P::cornerTopLeft(), true },
        { "bottom-left square", { 100, 664 }, false, floating, P::cornerBottomLeft(), false },
        { "left band, minimised, upper half", { 10, 399 }, true, docked, P::cornerTopLeft(), true },
        { "left band, minimised, lower half", { 10, 400 }, true, docked, P::cornerBottomLeft(), true },
        { "left band, was docked", { 10, 300 }, false, docked, P::dockedLeft(), false },
        { "left band, was floating", { 10, 300 }, false, floating, P::unplaced(), false },
        { "top-right square", { 864, 135 }, false, docked, P::cornerTopRight(), false },
        { "bottom-right square", { 999, 799 }, false, docked, P::cornerBottomRight(), false },
        { "right band, minimised, lower half", { 900, 500 }, true, docked, P::cornerBottomRight(), true },
        { "right band, was docked", { 900, 300 }, false, docked, P::dockedRight(), false },
        { "right band, was floating", { 900, 300 }, false, floating, P::unplaced(), false },
        { "middle top, minimised, left half", { 300, 50 }, true, docked, P::cornerTopLeft(), true },
        { "middle top, minimised, right half", { 500, 50 }, true, docked, P::cornerTopRight(), true },
        { "middle bottom, minimised, left half", { 499, 700 }, true, docked, P::cornerBottomLeft(), true },
        { "middle bottom, minimised, right half", { 600, 700 }, true, docked, P::cornerBottomRight(), true },
        { "middle top, not minimised", { 300, 50 }, false, docked, P::dockedLeft(), false },
        { "middle, docked, left half", { 499, 400 }, false, docked, P::dockedLeft(), false },
        { "middle, docked, right half", { 500, 400 }, false, docked, P::dockedRight(), false },
        { "middle, floating", { 500, 400 }, false, floating, P::unplaced(), false },
        { "middle, minimised, restores", { 500, 400 }, true, docked, P::dockedRight(), false },
    };
    for (const auto& c : cases) {
        const auto [target, keep] = dragTarget(c.finger, window, c.minimized, c.maximized);
        EXPECT_EQ(target, c.target) << c.name;
        EXPECT_EQ(keep, c.keep) << c.name;
    }
}

TEST(FloatingPlacementTest, MinimisingGoesToTheCornerOfTheCardsQuadrant)
{
    struct Case {
        P position;
        QPointF center;
        P corner;
    };
    const Case cases[] = {
        { P::dockedLeft(), { 900, 700 }, P::cornerTopLeft() },
        { P::dockedRight(), { 100, 700 }, P::cornerTopRight() },
        { P::undocked({}), { 100, 100 }, P::cornerTopLeft() },
        { P::undocked({}), { 900, 100 }, P::cornerTopRight() },
        { P::undocked({}), { 100, 700 }, P::cornerBottomLeft() },
        { P::undocked({}), { 900, 700 }, P::cornerBottomRight() },
        // Exactly on the middle: bottom right.
        { P::undocked({}), { 500, 400 }, P::cornerBottomRight() },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(minimizedPosition(c.position, c.center, window), c.corner);
    }
}

TEST(FloatingPlacementTest, PlacementsFollowTheSizeClassesAndTheSafeArea)
{
    const QMarginsF safe(10, 20, 30, 40);
    const QRectF reference(100, 50, 800, 700);
    const auto surroundings = [&](SizeClass horizontal, SizeClass vertical) {
        return Surroundings { window, safe, reference, platform::ui::TraitCollection { horizontal, vertical } };
    };
    const auto regular = surroundings(SizeClass::regular, SizeClass::regular);
    const auto narrow = surroundings(SizeClass::compact, SizeClass::regular);
    const auto low = surroundings(SizeClass::regular, SizeClass::compact);

    EXPECT_EQ(placementFor(P::dockedRight(), 288).frame(regular), QRectF(900 - 20 - 304, 70, 304, 660));
    EXPECT_EQ(placementFor(P::dockedLeft(), 288).frame(regular), QRectF(120, 70, 304, 660));
    EXPECT_EQ(placementFor(P::dockedLeft(), 288).frame(narrow), QRectF(108, 58, 304, 684));
    // Vertically compact: down to the safe area's bottom.
    EXPECT_EQ(placementFor(P::dockedRight(), 288).frame(low), QRectF(900 - 8 - 304, 58, 304, 800 - 40 - 8 - 58));
    EXPECT_EQ(placementFor(P::cornerTopLeft(), 288).frame(regular), QRectF(18, 28, 96, 96));
    EXPECT_EQ(placementFor(P::cornerBottomRight(), 288).frame(regular),
        QRectF(1000 - 30 - 8 - 96, 800 - 40 - 8 - 96, 96, 96));
    EXPECT_EQ(placementFor(P::undocked({ 5, 6 }), 288).frame(regular), QRectF(5, 6, 304, 288));
    // Unplaced: centred on the reference view.
    EXPECT_EQ(
        placed(P::unplaced(), 288, regular), P::undocked(QPointF(100 + (800 - 304) / 2.0, 50 + (700 - 288) / 2.0)));
    EXPECT_EQ(placed(P::dockedLeft(), 288, regular), P::dockedLeft());
}

TEST(FloatingPlacementTest, TheFreeFormKeepsTheFrameWithTheFloatingHeight)
{
    const QRectF frame(40, 50, 304, 600);
    EXPECT_EQ(placementForFrame(frame, P::dockedLeft(), 288).freeFrame, frame);
    EXPECT_EQ(placementForFrame(frame, P::undocked({ 40, 50 }), 288).freeFrame, QRectF(40, 50, 304, 288));
}

TEST(FloatingPlacementTest, KeepingInsideClampsEightPointsWithinTheSafeArea)
{
    const QMarginsF safe(10, 20, 30, 40);
    struct Case {
        QRectF frame;
        QPointF origin;
    };
    const Case cases[] = {
        { { 100, 100, 304, 288 }, { 100, 100 } },
        { { -50, -50, 304, 288 }, { 18, 28 } },
        { { 900, 700, 304, 288 }, { 1000 - 304 - 30 - 8, 800 - 288 - 40 - 8 } },
        // Wider than the room: the right limit wins.
        { { 0, 100, 1200, 288 }, { 1000 - 1200 - 30 - 8, 100 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keptInside(c.frame, window, safe), c.origin);
    }
}

TEST(FloatingPlacementTest, DragStepsCentreCornersOnTheFingerAndKeepTheGrabPointOtherwise)
{
    const Surroundings regular { window, {}, QRectF(0, 0, 1000, 800),
        platform::ui::TraitCollection { SizeClass::regular, SizeClass::regular } };
    const QPointF infinite(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());

    const auto corner = dragStep(P::cornerTopLeft(), { 60, 70 }, { 10, 10 }, 288, regular);
    EXPECT_EQ(corner.frame, QRectF(12, 22, 96, 96));
    EXPECT_EQ(corner.position, P::cornerTopLeft());
    EXPECT_TRUE(std::isinf(corner.panOffset.x()));

    const auto floating = dragStep(P::unplaced(), { 500, 400 }, { 20, 30 }, 288, regular);
    EXPECT_EQ(floating.frame, QRectF(480, 370, 304, 288));
    EXPECT_EQ(floating.position, P::undocked({ 480, 370 }));

    const auto centred = dragStep(P::unplaced(), { 500, 400 }, infinite, 288, regular);
    EXPECT_EQ(centred.frame, QRectF(500 - 152, 400 - 144, 304, 288));

    const auto docked = dragStep(P::dockedLeft(), { 500, 400 }, infinite, 288, regular);
    EXPECT_EQ(docked.frame, QRectF(500 - 152, 400 - 380, 304, 760));
    EXPECT_EQ(docked.position, P::dockedLeft());
}

} // namespace
} // namespace placement
} // namespace help_view
