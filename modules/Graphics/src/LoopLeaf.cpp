#include "LoopLeaf.hpp"
#include <Graphics/LoopLeafAccess.hpp>
#include <Graphics/Chain.hpp>
#include <Graphics/PathOperations.hpp>

#include <algorithm>
#include <cmath>

namespace graphics {

LoopLeaf::LoopLeaf(Private, std::optional<model::Path> path)
    : path(std::move(path))
{
}

std::shared_ptr<LoopLeaf> LoopLeaf::make(std::optional<model::Path> path)
{
    return std::make_shared<LoopLeaf>(Private {}, std::move(path));
}

std::shared_ptr<LoopLeaf> LoopLeaf::make(const std::vector<model::Path>& paths)
{
    auto root = make(std::nullopt);
    if (paths.empty()) {
        return root;
    }
    auto outline = make(paths.front());
    root->appendChild(outline);
    for (std::size_t i = 1; i < paths.size(); ++i) {
        outline->appendChild(make(paths[i]));
    }
    return root;
}

void LoopLeaf::appendChild(const std::shared_ptr<LoopLeaf>& child)
{
    child->parent_ = weak_from_this();
    children_.push_back(child);
}

void LoopLeaf::removeChild(const LoopLeaf& child)
{
    const auto it = std::find_if(
        children_.begin(), children_.end(), [&child](const auto& candidate) { return candidate.get() == &child; });
    if (it != children_.end()) {
        children_.erase(it);
    }
}

bool LoopLeaf::isPath(const model::Path& inner, const model::Path& outer)
{
    if (!inner.isClosed || !outer.isClosed) {
        return false;
    }
    const BoundingBox a = nodeBoundingBox(inner);
    const BoundingBox b = nodeBoundingBox(outer);
    if (!(a.minX < b.maxX && a.minY < b.maxY && a.maxX > b.minX && a.maxY > b.minY)) {
        return false;
    }
    const double outerArea = signedArea(outer);
    if (!(std::abs(signedArea(inner)) < std::abs(outerArea))) {
        return false;
    }
    const SegmentList outerSegments = segments(outerArea > 0.0 ? outer : reversed(outer));
    const SegmentList innerSegments = segments(inner);
    if (innerSegments.empty()) {
        return false;
    }
    std::shared_ptr<Segment> longest = innerSegments.front();
    double longestLength = longest->length();
    for (std::size_t i = 1; i < innerSegments.size(); ++i) {
        const double length = innerSegments[i]->length();
        if (length > longestLength) {
            longest = innerSegments[i];
            longestLength = length;
        }
    }
    const auto probe = longest->point(0.5);
    if (!probe) {
        return false;
    }
    const auto chain = Chain::make({ outerSegments.begin(), outerSegments.end() }, true);
    return chain && chain->encloses(*probe);
}

void LoopLeaf::insert(const std::shared_ptr<LoopLeaf>& leaf)
{
    if (!leaf->path) {
        throw LoopLeafException(LoopLeafError::unexpectedCondition);
    }
    leaf->parent_.reset();
    if (!path) {
        insertAmongChildren(leaf);
        return;
    }
    const auto myParent = parent();
    if (!myParent) {
        throw LoopLeafException(LoopLeafError::unexpectedCondition);
    }
    if (isPath(*leaf->path, *path)) {
        insertAmongChildren(leaf);
    } else if (isPath(*path, *leaf->path)) {
        const auto self = shared_from_this();
        myParent->removeChild(*this);
        myParent->appendChild(leaf);
        leaf->appendChild(self);
    }
}

void LoopLeaf::insertAmongChildren(const std::shared_ptr<LoopLeaf>& leaf)
{
    const auto offered = children_;
    for (const auto& child : offered) {
        child->insert(leaf);
        if (leaf->parent()) {
            return;
        }
    }
    appendChild(leaf);
}

void LoopLeaf::removeFromParent(bool promotingChildren)
{
    const auto myParent = parent();
    if (!myParent) {
        throw LoopLeafException(LoopLeafError::unexpectedCondition);
    }
    const auto self = shared_from_this();
    if (promotingChildren) {
        for (const auto& child : children_) {
            myParent->appendChild(child);
        }
        children_.clear();
    }
    myParent->removeChild(*this);
    parent_.reset();
}

bool LoopLeaf::traverse(const std::function<bool(LoopLeaf&)>& visit)
{
    const auto self = shared_from_this(); // the visit may detach this leaf
    if (path && visit(*this)) {
        return true;
    }
    std::size_t i = 0;
    while (i < children_.size()) {
        const auto child = children_[i];
        const bool stopped = child->traverse(visit);
        if (child->parent()) {
            ++i;
        }
        if (stopped) {
            return true;
        }
    }
    return false;
}

int LoopLeaf::direction(const model::Path& path)
{
    return hasPositiveArea(path) ? 1 : -1;
}

int LoopLeaf::winding() const
{
    int sum = 0;
    std::shared_ptr<const LoopLeaf> leaf = shared_from_this();
    while (leaf && leaf->path) {
        sum += direction(*leaf->path);
        leaf = leaf->parent();
    }
    return sum;
}

int LoopLeaf::depth() const
{
    int count = 0;
    for (auto leaf = parent(); leaf && leaf->path; leaf = leaf->parent()) {
        ++count;
    }
    return count;
}

bool operator==(const LoopLeaf& a, const LoopLeaf& b)
{
    if (static_cast<bool>(a.parent()) != static_cast<bool>(b.parent()) || a.path != b.path
        || a.children_.size() != b.children_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children_.size(); ++i) {
        if (!(*a.children_[i] == *b.children_[i])) {
            return false;
        }
    }
    return true;
}

const std::optional<model::Path>& loopPath(const LoopLeaf& leaf)
{
    return leaf.path;
}

const std::vector<std::shared_ptr<LoopLeaf>>& loopChildren(const LoopLeaf& leaf)
{
    return leaf.children();
}

} // namespace graphics
