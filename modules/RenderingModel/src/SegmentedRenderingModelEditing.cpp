#include <RenderingModel/SegmentedRenderingModel.hpp>

#include "PlacementTransform.hpp"

#include <Common/GeometryPathOffsets.hpp>
#include <platform/geometry/ValueHash.hpp>

namespace rendering_model {

using platform::geometry::Path;
using Node = SegmentedRenderingModelNode;

namespace {

// The ends of the paths that meet at a node follow it when it moves: its own path starts at the new location and
// the previous node's path ends there.
std::optional<Path> startingAt(const std::optional<Path>& path, QPointF location)
{
    return path ? std::optional(common::offsettingFirstControlPoint(*path, location)) : std::nullopt;
}

std::optional<Path> endingAt(const std::optional<Path>& path, QPointF location)
{
    return path ? std::optional(common::offsettingLastControlPoint(*path, location)) : std::nullopt;
}

void moveEndOfPreviousPath(std::vector<SegmentedNodePointer>& nodes, std::size_t index, QPointF location)
{
    if (index > 0 && nodes[index - 1]->path()) {
        nodes[index - 1] = nodes[index - 1]->withPath(endingAt(nodes[index - 1]->path(), location));
    }
}

bool isIndexOf(std::int64_t index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// The nodes up to the one at the cut, which ends the motion there and so loses its path.
std::vector<SegmentedNodePointer> nodesEndingAtCut(const NodeInsertion& list)
{
    const auto cut = list.nodes.begin() + static_cast<std::ptrdiff_t>(list.index);
    std::vector<SegmentedNodePointer> nodes(list.nodes.begin(), cut);
    nodes.push_back((*cut)->withPath(std::nullopt));
    return nodes;
}

} // namespace

SegmentedRenderingModel SegmentedRenderingModel::withNodes(std::vector<SegmentedNodePointer> nodes) const
{
    return SegmentedRenderingModel(anchor_, mirrored_, std::move(nodes));
}

std::optional<NodeInsertion> SegmentedRenderingModel::nodesInsertingNode(std::int64_t tick) const
{
    const auto found = segment(static_cast<double>(tick));
    if (!found) {
        return std::nullopt;
    }
    const std::size_t startIndex = found->startIndex;
    const Node& start = *nodes_[startIndex];
    const Node& end = *nodes_[startIndex + 1];
    const double p = found->percent;

    std::vector<SegmentedNodePointer> nodes = nodes_;
    QPointF location = interpolate(start.location(), end.location(), p);
    std::optional<Path> path;
    const graphics::CalibratedPath* calibrated = start.calibratedPath();
    if (const auto split = calibrated ? calibrated->splitAtPercent(p) : std::nullopt) {
        location = split->location;
        path = split->pathOut1;
        if (split->pathOut0) {
            nodes[startIndex] = start.withPath(split->pathOut0);
        }
    }
    // The new node goes right before the segment's end node, which is the caller's segment even where equal nodes
    // repeat.
    const std::size_t index = startIndex + 1;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(index),
        Node::make(tick, location, interpolate(start.rotation(), end.rotation(), p),
            interpolate(start.scale(), end.scale(), p),
            interpolate(start.opacity(), end.opacity(), static_cast<float>(p)), std::move(path)));
    return NodeInsertion { std::move(nodes), index };
}

std::optional<SegmentedRenderingModel::NodeAtTick> SegmentedRenderingModel::nodesWithNodeAt(std::int64_t tick) const
{
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->tick() == tick) {
            return NodeAtTick { { nodes_, i }, false };
        }
    }
    auto insertion = nodesInsertingNode(tick);
    if (!insertion) {
        return std::nullopt;
    }
    return NodeAtTick { std::move(*insertion), true };
}

SegmentedRenderingModel SegmentedRenderingModel::withAnchor(QPointF anchor) const
{
    return SegmentedRenderingModel(anchor, mirrored_, nodes_);
}

SegmentedRenderingModel SegmentedRenderingModel::movingAnchor(QPointF point, std::int64_t tick) const
{
    const auto at = static_cast<double>(tick);
    bool invertible = false;
    const QTransform inverse = transform(at).inverted(&invertible);
    if (!invertible) {
        return *this;
    }
    const QPointF offset = point - location(at);
    const QTransform translation = QTransform::fromTranslate(offset.x(), offset.y());
    std::vector<SegmentedNodePointer> nodes;
    nodes.reserve(nodes_.size());
    for (const SegmentedNodePointer& node : nodes_) {
        nodes.push_back(Node::make(node->tick(), node->location() + offset, node->rotation(), node->scale(),
            node->opacity(), node->path() ? std::optional(node->path()->transformed(translation)) : std::nullopt));
    }
    return SegmentedRenderingModel(inverse.map(point), mirrored_, std::move(nodes));
}

std::optional<SegmentedRenderingModel> SegmentedRenderingModel::settingNode(
    std::int64_t tick, QPointF location, double rotation, QPointF scale) const
{
    auto found = nodesWithNodeAt(tick);
    if (!found) {
        return std::nullopt;
    }
    std::vector<SegmentedNodePointer>& nodes = found->list.nodes;
    const std::size_t index = found->list.index;
    const Node& node = *nodes[index];
    nodes[index]
        = Node::make(node.tick(), location, rotation, scale, node.opacity(), startingAt(node.path(), location));
    moveEndOfPreviousPath(nodes, index, location);

    // The still hold at the end keeps holding the node that was set: when that node started the hold, or was
    // inserted into it (and so starts it now), the last node takes its location, rotation and scale. An insertion
    // anywhere else leaves the hold alone.
    const auto heldSegment = static_cast<std::int64_t>(found->inserted ? index - 1 : index);
    if (isSimpleEndSegment(heldSegment)) {
        const Node& last = *nodes.back();
        nodes.back() = Node::make(last.tick(), location, rotation, scale, last.opacity());
    }
    return withNodes(std::move(nodes));
}

std::optional<SegmentedRenderingModel> SegmentedRenderingModel::movingNode(std::int64_t index, QPointF location) const
{
    if (!isIndexOf(index, nodes_.size())) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(index);
    const Node& node = *nodes_[i];
    if (platform::geometry::exactlyEqual(node.location(), location)) {
        return *this;
    }
    std::vector<SegmentedNodePointer> nodes = nodes_;
    nodes[i] = Node::make(
        node.tick(), location, node.rotation(), node.scale(), node.opacity(), startingAt(node.path(), location));
    moveEndOfPreviousPath(nodes, i, location);
    if (isSimpleEndSegment(index)) {
        const Node& last = *nodes.back();
        nodes.back() = Node::make(last.tick(), location, last.rotation(), last.scale(), last.opacity());
    }
    return withNodes(std::move(nodes));
}

std::optional<SegmentedRenderingModel> SegmentedRenderingModel::withNodeTicks(
    const std::vector<std::int64_t>& ticks) const
{
    if (ticks.size() != nodes_.size()) {
        return std::nullopt;
    }
    std::vector<SegmentedNodePointer> nodes;
    nodes.reserve(nodes_.size());
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
        nodes.push_back(nodes_[k]->withTick(ticks[k]));
    }
    return withNodes(std::move(nodes));
}

std::optional<SegmentedRenderingModel> SegmentedRenderingModel::settingNodeOpacity(
    float opacity, std::int64_t index) const
{
    if (!isIndexOf(index, nodes_.size())) {
        return std::nullopt;
    }
    std::vector<SegmentedNodePointer> nodes = nodes_;
    nodes[static_cast<std::size_t>(index)] = nodes_[static_cast<std::size_t>(index)]->withOpacity(opacity);
    return withNodes(std::move(nodes));
}

std::optional<SegmentedRenderingModel> SegmentedRenderingModel::settingNodePath(
    std::optional<Path> path, std::int64_t index) const
{
    if (nodes_.empty() || !isIndexOf(index, nodes_.size() - 1)) {
        return std::nullopt;
    }
    std::vector<SegmentedNodePointer> nodes = nodes_;
    nodes[static_cast<std::size_t>(index)] = nodes_[static_cast<std::size_t>(index)]->withPath(std::move(path));
    return withNodes(std::move(nodes));
}

std::optional<InsertedNode> SegmentedRenderingModel::insertingNode(std::int64_t tick) const
{
    auto insertion = nodesInsertingNode(tick);
    if (!insertion) {
        return std::nullopt;
    }
    SegmentedNodePointer node = insertion->nodes[insertion->index];
    return InsertedNode { withNodes(std::move(insertion->nodes)), std::move(node), insertion->index };
}

std::optional<std::pair<SegmentedRenderingModel, SegmentedRenderingModel>> SegmentedRenderingModel::split(
    std::int64_t tick) const
{
    if (!(0 < tick && tick < duration_)) {
        return std::nullopt;
    }
    const auto found = nodesWithNodeAt(tick);
    if (!found) {
        return std::nullopt;
    }
    std::vector<SegmentedNodePointer> before = nodesEndingAtCut(found->list);
    std::vector<SegmentedNodePointer> after;
    for (std::size_t i = found->list.index; i < found->list.nodes.size(); ++i) {
        const SegmentedNodePointer& node = found->list.nodes[i];
        after.push_back(node->withTick(node->tick() - tick));
    }
    // The first part takes its version before the second.
    SegmentedRenderingModel first = withNodes(std::move(before));
    SegmentedRenderingModel second = withNodes(std::move(after));
    return std::make_pair(std::move(first), std::move(second));
}

std::optional<SegmentedRenderingModel> SegmentedRenderingModel::truncated(std::int64_t tick) const
{
    if (!(0 < tick && tick < duration_)) {
        return std::nullopt;
    }
    const auto found = nodesWithNodeAt(tick);
    if (!found) {
        return std::nullopt;
    }
    return withNodes(nodesEndingAtCut(found->list));
}

} // namespace rendering_model
