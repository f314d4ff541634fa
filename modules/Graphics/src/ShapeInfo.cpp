#include "ChainSplitting.hpp"
#include "Intersection.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/KernelErrors.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeInfo.hpp>

#include "ChainMembers.hpp"
#include "CrossingWalk.hpp"
#include "LoopLeaf.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

// A segment whose four points coincide, as repeated nodes give: it bounds nothing, and a crossing beside it
// cannot be told from the directions along it.
bool isSinglePoint(const Segment& segment)
{
    return segment.p1() == segment.p0() && segment.p2() == segment.p0() && segment.p3() == segment.p0();
}

bool isLooped(BezierCanonicalType type, std::size_t segmentCount)
{
    return type == BezierCanonicalType::loop || type == BezierCanonicalType::loopAt0
        || type == BezierCanonicalType::loopAt1 || (type == BezierCanonicalType::loopAt0And1 && segmentCount >= 2);
}

LocationList crossings(const SegmentList& segs)
{
    LocationList locations;
    IntersectionSettings joints;
    joints.options = { IntersectOptions::excludeStartJoint, IntersectOptions::excludeEndJoint };
    for (std::size_t j = 0; j < segs.size(); ++j) {
        if (isLooped(segs[j]->canonicalType(), segs.size())) {
            const LocationList loop = segs[j]->selfIntersections();
            if (loop.size() != 1) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
            locations.push_back(loop.front());
        }
        for (std::size_t i = 0; i < j; ++i) {
            const LocationList hits = segs[j]->intersections(segs[i], joints);
            locations.insert(locations.end(), hits.begin(), hits.end());
        }
    }
    return locations;
}

// Follows every crossing onto the other branch, so each traced loop is simple.
std::vector<model::Path> traceLoops(const ChainList& chains, ChainList& untouched)
{
    std::vector<Chain::Member> crossings;
    std::size_t memberCount = 0;
    for (const auto& chain : chains) {
        for (const auto& member : chain->elements()) {
            ++memberCount;
            if (asIntersection(member)) {
                crossings.push_back(member);
            }
        }
    }
    const detail::WalkStep step = [&untouched](const Chain::Member& current, SegmentList& loop) {
        if (asIntersection(current)) {
            const auto chain = current->chain();
            if (!chain || !current->next()) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
            removeFirstIdentical(untouched, chain);
        } else if (const auto segment = asSegment(current)) {
            if (!current->next()) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
            loop.push_back(straightened(segment));
        } else {
            throw ShapeException(ShapeError::unknownType);
        }
        Chain::Member next = current->next();
        if (const auto crossing = asIntersection(next)) {
            next = crossing->that();
            if (!next) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
        }
        return next;
    };
    return detail::walkLoops(std::move(crossings), 2 * memberCount, step);
}

std::shared_ptr<Chain> closedChain(const model::Path& path)
{
    const SegmentList segs = segments(path);
    return Chain::make({ segs.begin(), segs.end() }, true);
}

void pruneEvenLoops(LoopLeaf& root)
{
    root.traverse([](LoopLeaf& leaf) {
        const auto parent = leaf.parent();
        if (!parent) {
            return false;
        }
        const int parentWinding = parent->path ? parent->winding() : 0;
        const int leafWinding = parentWinding + LoopLeaf::direction(*leaf.path);
        if ((parentWinding == 0) != (leafWinding == 0)) {
            return false;
        }
        // Loops inside a pruned loop keep their place in the nesting one level up.
        leaf.removeFromParent(true);
        return false;
    });
}

ChainList orientedChains(LoopLeaf& root)
{
    ChainList chains;
    root.traverse([&chains](LoopLeaf& leaf) {
        const int depth = leaf.depth();
        const model::Path& path = *leaf.path;
        const double area = signedArea(path);
        const bool even = depth % 2 == 0;
        const bool keep = path.isClosed ? ((even && area > 0.0) || (!even && area <= 0.0)) : !even;
        if (!keep) {
            leaf.path = reversed(path);
        }
        auto chain = closedChain(*leaf.path);
        if (!chain) {
            throw SegmentException(SegmentError::unexpectedCondition);
        }
        chains.push_back(std::move(chain));
        return false;
    });
    return chains;
}

} // namespace

ShapeInfo::ShapeInfo(Private, std::vector<model::Path> paths, model::ShapeType type)
    : paths_(std::move(paths))
{
    analysis_.type = type;
}

std::shared_ptr<ShapeInfo> ShapeInfo::make(std::vector<model::Path> paths, model::ShapeType type)
{
    return std::make_shared<ShapeInfo>(Private {}, std::move(paths), type);
}

void ShapeInfo::analyseIfNeeded()
{
    if (!isAnalysed()) {
        store();
    }
}

model::ShapeType ShapeInfo::type()
{
    if (analysis_.type == model::ShapeType::unknown && !failed_) {
        store();
    }
    return analysis_.type;
}

ChainList ShapeInfo::normalizedChains()
{
    analyseIfNeeded();
    ChainList copies;
    for (const auto& chain : analysis_.normalizedChains) {
        std::vector<Chain::Member> members;
        for (const auto& member : chain->elements()) {
            if (const auto segment = asSegment(member); segment && !isSinglePoint(*segment)) {
                members.push_back(segment->copy());
            }
        }
        if (auto copy = Chain::make(members, true)) {
            copies.push_back(std::move(copy));
        }
    }
    return copies;
}

bool ShapeInfo::containsPoint(const Point& point)
{
    if (!queryChains_) {
        queryChains_ = normalizedChains();
    }
    return Chain::contains(point, *queryChains_);
}

std::shared_ptr<LoopLeaf> ShapeInfo::root()
{
    analyseIfNeeded();
    return analysis_.root;
}

ShapeInfo::Analysis ShapeInfo::analyze()
{
    store();
    return { analysis_.type, normalizedChains(), analysis_.root };
}

void ShapeInfo::store()
{
    try {
        analysis_ = run();
        failed_ = false;
        queryChains_.reset();
    } catch (const std::exception&) {
        analysis_ = { model::ShapeType::unknown, {}, LoopLeaf::make(std::nullopt) };
        failed_ = true;
        queryChains_.reset();
    }
}

ShapeInfo::Analysis ShapeInfo::run() const
{
    ChainList chains;
    for (const auto& path : paths_) {
        const SegmentList segs = segments(path);
        if (auto chain = Chain::make({ segs.begin(), segs.end() }, path.isClosed)) {
            chains.push_back(std::move(chain));
        }
    }
    if (analysis_.type == model::ShapeType::normal) {
        return { model::ShapeType::normal, chains, LoopLeaf::make(paths_) };
    }

    SegmentList allSegments;
    for (const auto& chain : chains) {
        for (const auto& member : chain->elements()) {
            if (auto segment = asSegment(member)) {
                allSegments.push_back(std::move(segment));
            }
        }
    }
    splitChains(crossings(allSegments));

    ChainList untouched = chains;
    std::vector<model::Path> loops = traceLoops(chains, untouched);
    for (const auto& chain : untouched) {
        if (auto segs = segmentsOnly(*chain)) {
            // An open path is closed by a straight line so that none of its points is lost.
            if (!chain->isClosed() && segs->back()->p3() != segs->front()->p0()) {
                segs->push_back(Segment::makeLine(segs->back()->p3(), segs->front()->p0()));
            }
            if (auto path = pathFromSegments(*segs, true)) {
                loops.push_back(std::move(*path));
            }
        }
    }
    std::stable_sort(loops.begin(), loops.end(),
        [](const model::Path& a, const model::Path& b) { return std::abs(signedArea(a)) > std::abs(signedArea(b)); });

    auto root = LoopLeaf::make(std::nullopt);
    for (auto& loop : loops) {
        root->insert(LoopLeaf::make(std::move(loop)));
    }
    pruneEvenLoops(*root);
    ChainList normalized = orientedChains(*root);
    const bool normal = *root == *LoopLeaf::make(paths_);
    return { normal ? model::ShapeType::normal : model::ShapeType::selfintersecting, std::move(normalized),
        std::move(root) };
}

} // namespace graphics
