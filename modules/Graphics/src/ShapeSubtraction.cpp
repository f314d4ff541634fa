#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSubtraction.hpp>

#include "RegionOperation.hpp"

namespace graphics {

std::vector<model::Shape> subtracting(const model::Shape& shape, const model::Shape& eraser)
{
    const BoundingBox s = controlBoundingBox(shape);
    const BoundingBox e = controlBoundingBox(eraser);
    if (!(s.minX < e.maxX && s.minY < e.maxY && s.maxX > e.minX && s.maxY > e.minY)) {
        return { shape };
    }
    const auto analysis = info(shape);
    const ChainList a = analysis->normalizedChains();
    // Without loops there is nothing to cut from; an empty result would remove the whole shape.
    if (analysis->hasFailed()) {
        return { shape };
    }
    const ChainList b = info(eraser)->normalizedChains();
    const detail::RegionOperationVariant removeInside { 0, true,
        detail::RegionOperationVariant::UntouchedB::reversedSegments, false };
    const detail::RegionOperationResult result = detail::combineRegions(a, b, removeInside);
    const bool changed
        = result.tracedAnyLoop || result.usedUntouchedB || result.leftOutUntouchedA || result.regions.empty();
    if (!changed) {
        return { shape };
    }
    std::vector<model::Shape> pieces;
    pieces.reserve(result.regions.size());
    for (const auto& region : result.regions) {
        pieces.push_back(makeShape(region.paths->paths, shape.color, model::ShapeType::normal));
    }
    return pieces;
}

} // namespace graphics
