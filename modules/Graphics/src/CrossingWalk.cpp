#include "CrossingWalk.hpp"

#include "ChainMembers.hpp"
#include "SharedStretches.hpp"
#include <Graphics/KernelErrors.hpp>
#include <Graphics/PathOperations.hpp>

namespace graphics::detail {

std::vector<model::Path> walkLoops(std::vector<Chain::Member> crossings, std::size_t stepLimit, const WalkStep& step)
{
    std::vector<model::Path> loops;
    while (!crossings.empty()) {
        const Chain::Member start = crossings.front();
        SegmentList loop;
        Chain::Member current = start;
        for (std::size_t steps = 0;; ++steps) {
            if (steps > stepLimit) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
            if (asIntersection(current)) {
                const std::size_t before = crossings.size();
                removeFirstIdentical(crossings, current);
                if (crossings.size() == before) {
                    throw ShapeException(ShapeError::unexpectedCondition);
                }
            }
            const Chain::Member next = step(current, loop);
            if (next == start) {
                break;
            }
            current = next;
        }
        if (auto path = pathFromSegments(withoutSpikes(loop, walkedStretchTolerance), true)) {
            loops.push_back(std::move(*path));
        }
    }
    return loops;
}

} // namespace graphics::detail
