#pragma once

#include "Intersection.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Model/Path.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace graphics {

// A chain with its signed area.
using AreaChain = std::pair<std::shared_ptr<Chain>, double>;
// The chains with their areas, smallest absolute area first (stable).
std::vector<AreaChain> areaOrdered(const ChainList& chains);
// The first chain of an area-ordered list that contains the point: the smallest chain around it decides.
std::optional<AreaChain> enclosingChain(double x, double y, const std::vector<AreaChain>& ordered);

// How a run counts whose midpoint lies on the other chains' outline (the two outlines share a stretch there), where
// each side is filled on one side of it only: by the midpoint alone, where inside or outside is a matter of
// rounding; as inside when its own chains fill the side the other chains fill (the first side's run, which
// decides that boundary); or as outside (the second side's copy, whose crossings at the ends of the stretch then
// are crossings or touches just where the first side's are).
enum class AlongOtherOutline { byMidpoint, byFilledSide, outside };
// Whether the chain has segments off the other chains' outline both inside and outside them (tested at their
// midpoints).
bool liesOnBothSides(const Chain& chain, const ChainList& others);
// Sets the windings of the crossings of one chain: 1 for a run whose midpoint (by arc length) lies inside the
// other chains, 0 outside; a midpoint on their outline gives way to the run's point farthest off it. Throws
// ShapeException (unexpectedCondition) for a run without length.
void assignWindings(
    const Chain& chain, const ChainList& others, AlongOtherOutline along = AlongOtherOutline::byFilledSide);
// The same for a chain among its own chains (which tell its filled side).
void assignWindings(const Chain& chain, const ChainList& own, const ChainList& others, AlongOtherOutline along);
void assignWindings(
    const ChainList& chains, const ChainList& others, AlongOtherOutline along = AlongOtherOutline::byFilledSide);
// Checks that the crossings of a chain sit on their neighbours' ends and alternate 0, 1, 0, 1 consistently.
// Throws ValidationException.
void validateIntersections(const Chain& chain);
void validateIntersections(const ChainList& chains);
void validateIntersection(const Intersection& intersection, int& runningWinding, double tolerance);
// Checks that where one outline goes into the other, the other comes out of it there: with the filled side of
// both on the left of their walk, any other windings at a pair of twin crossings mean an outline turned inside
// out (a lobe wound against the rest of its loop). Throws ValidationException (windingsDoNotMatch).
void validateTwinWindings(const ChainList& chains);
// Checks that no run of the chains between crossings, and no chain without crossings, has segment midpoints
// clearly off the other chains' outline on both sides of it. Throws ValidationException (windingsDoNotAlternate).
void validateRunSides(const ChainList& chains, const ChainList& others);
// Checks that no traced loop is inside out: that none has the area the operation keeps (inside `a`, and inside or
// outside `b` as `keepInsideB` says) on its right and the rest on its left, its filled side (for outlines and holes
// alike), tested a step to either side of each segment's midpoint where both points lie clearly off the outlines.
// Throws ValidationException (windingsDoNotMatch).
void validateTracedLoops(
    const std::vector<model::Path>& loops, const ChainList& a, const ChainList& b, bool keepInsideB);

// The point at t = 0.5 of the segment from node 0 to node 1 (of the closing segment for a closed path of one
// node); nothing for an empty path or an open one of one node.
std::optional<Point> firstSegmentMidpoint(const model::Path& path);

// Whether an untouched loop runs all along the chains' outline (is a copy of part of it), as far as a few
// places along it tell.
bool runsAlong(const model::Path& path, const ChainList& chains);
// Whether an untouched loop becomes an outline or a hole, against the other side's chains, tested halfway along
// the loop or at another place along it off their outline; a loop that runs all along it is tested a hair to its
// filled side (the first-segment midpoint for a loop without length).
bool isOutlineOutside(const model::Path& path, const ChainList& chains);
bool isOutlineInside(const model::Path& path, const ChainList& chains);
// Throw ShapeException (emptyPath) for a path without a first segment.
bool isHoleOutside(const model::Path& path, const ChainList& chains);
bool isHoleInside(const model::Path& path, const ChainList& chains);

// A region, its outline first and its holes after it, with the chains of its outline.
struct Region {
    std::shared_ptr<PathList> paths;
    ChainList chains;
};
// Regions for the outlines, smallest signed area first (stable), each with its outline's chain.
std::vector<Region> makeRegions(const std::vector<model::Path>& outlines);
// Appends the hole to the first region whose innermost chain around the hole's probe is an outline. The probe is
// a place along the hole off the region's outline, the hole's first-segment midpoint when there is none. Throws
// ShapeException (emptyPath, containingPathNotFound).
void placeHole(const model::Path& hole, const std::vector<Region>& regions);

} // namespace graphics
