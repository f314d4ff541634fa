#include <Graphics/FillMerging.hpp>
#include <Graphics/ShapeOperations.hpp>

#include "RegionOperation.hpp"

namespace graphics {

namespace {

std::optional<model::Shape> pieceHolding(
    const std::vector<Region>& regions, const model::Color& color, const Point& point)
{
    for (const auto& region : regions) {
        model::Shape piece = makeShape(region.paths->paths, color, model::ShapeType::normal);
        const auto deciding = enclosingChain(point.x, point.y, areaOrdered(info(piece)->normalizedChains()));
        if (deciding && deciding->second > 0.0) {
            return piece;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<model::Shape> shapeMergingChain(
    const ChainList& regionChains, const ChainList& chains, const model::Color& color, const Point& point)
{
    const detail::RegionOperationVariant keepInside { 1, false, detail::RegionOperationVariant::UntouchedB::asBuilt,
        true };
    return pieceHolding(detail::combineRegions(regionChains, chains, keepInside).regions, color, point);
}

std::optional<model::Shape> shapeMergingChainReversed(
    const ChainList& regionChains, const ChainList& chains, const model::Color& color, const Point& point)
{
    const detail::RegionOperationVariant removeInside { 0, true,
        detail::RegionOperationVariant::UntouchedB::reversedPath, false };
    return pieceHolding(detail::combineRegions(regionChains, chains, removeInside).regions, color, point);
}

} // namespace graphics
