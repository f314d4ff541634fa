#pragma once

#include <Graphics/Chain.hpp>

#include <memory>
#include <vector>

namespace graphics::detail {

// Where two outlines meet at a shallow angle, the root solver may report a crossing as several hits a hair
// apart, or a stray hit beside it where the outlines only touch. Such a hit separates nothing: the runs before
// and after it lie on the same side of the other shape, as seen from both outlines. This removes every such
// hit (with its twin) from the chains. Needs the windings assigned; true when something was removed, after
// which they must be assigned again.
bool removeTouches(const std::vector<std::shared_ptr<Chain>>& chains);
// Whether every crossing of the chains that looks like a touch has a twin that looks like one, and the other way
// round. Needs the windings assigned.
bool touchesFaceTouches(const std::vector<std::shared_ptr<Chain>>& chains);

} // namespace graphics::detail
