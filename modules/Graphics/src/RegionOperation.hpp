#pragma once

#include "RegionAssembly.hpp"
#include <Graphics/ShapeInfo.hpp>

#include <vector>

namespace graphics::detail {

// The switches between the boolean region operations of the fill tool and the eraser.
struct RegionOperationVariant {
    // A's next run is followed when its winding is this; otherwise the walk turns onto B.
    int stayWinding = 1;
    // Whether B is walked backwards (as reversed copies of its segments) after turning onto it.
    bool backwardsOnB = false;
    enum class UntouchedB { asBuilt, reversedPath, reversedSegments } untouchedB = UntouchedB::asBuilt;
    // A's untouched loops are kept inside B (intersection) or outside it (difference).
    bool keepAInsideB = true;
};

struct RegionOperationResult {
    std::vector<Region> regions;
    bool tracedAnyLoop = false;
    // Regions from B's untouched loops, and holes of B's untouched loops placed.
    bool usedUntouchedB = false;
    // An untouched loop of A left out, as one lying wholly inside the eraser.
    bool leftOutUntouchedA = false;
};

// Crosses, splits, winds and validates both chain lists (which are spent), traces the loops of the result and
// assembles them with the untouched loops into regions with holes. Throws ValidationException, ShapeException
// and the errors of the intersection and splitting steps.
RegionOperationResult combineRegions(const ChainList& a, const ChainList& b, const RegionOperationVariant& variant);

} // namespace graphics::detail
