#pragma once

#include <optional>

namespace gallery_view {

// How far a card face moves to uncover its buttons, and each button's least width.
inline constexpr double buttonWidth = 88;

// Where the card face stands while dragged: never right of closed; past open it follows with resistance and
// stops at half the card's width.
[[nodiscard]] double draggedOffset(double startOffset, double translation, double cellWidth);

// Where a released card settles, given its offset and horizontal velocity; none when it already rests closed
// or open.
[[nodiscard]] std::optional<double> releaseTarget(double offset, double velocityX);

} // namespace gallery_view
