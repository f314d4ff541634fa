#pragma once

#include <RenderingModel/SegmentedRenderingModelNode.hpp>

#include <RenderingModel/InterfaceVersion.hpp>

#include <Model/RenderingModel.hpp>
#include <platform/archive/ArchiveObject.hpp>
#include <platform/geometry/Path.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rendering_model {

// Where a tick falls in a segmented motion: the node that starts the segment, its index, the fraction of the way
// to the next node's tick, and whether that segment is the still hold at the end.
struct SegmentInfo {
    SegmentedNodePointer node;
    std::size_t nodeIndex = 0;
    double percent = 0;
    bool isSimpleEndSegment = false;
};

// A node list with one node inserted, and that node's index.
struct NodeInsertion {
    std::vector<SegmentedNodePointer> nodes;
    std::size_t index = 0;
};

class SegmentedRenderingModel;

// The result of SegmentedRenderingModel::insertingNode.
struct InsertedNode;

// The motion that the editor builds: a chain of nodes in ascending tick order (assumed, not checked). Between two
// nodes the anchor runs along the first node's path (straight without one) while rotation, scale and opacity
// change linearly. Every model made carries a fresh version stamp so that a stored copy can tell whether it
// changed; equality and hashing ignore it. Edits return new models and leave this one as it is.
class SegmentedRenderingModel final : public model::RenderingModel {
public:
    // A model without nodes.
    SegmentedRenderingModel();
    // Duration = the last node's tick (0 without nodes).
    SegmentedRenderingModel(QPointF anchor, bool mirrored, std::vector<SegmentedNodePointer> nodes);
    // The still model of a placement transform: two equal nodes at tick 0 and at `duration`.
    SegmentedRenderingModel(std::int64_t duration, const QTransform& transform, QPointF anchor);

    [[nodiscard]] QPointF anchor() const { return anchor_; }
    [[nodiscard]] bool mirrored() const { return mirrored_; }
    [[nodiscard]] const std::vector<SegmentedNodePointer>& nodes() const { return nodes_; }

    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::segmented; }
    [[nodiscard]] std::int64_t duration() const override { return duration_; }
    // The identity where no segment holds the tick.
    [[nodiscard]] QTransform transform(double tick) const override;
    // Always a value: the identity with opacity 1 where no segment holds the tick.
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double tick) const override;
    [[nodiscard]] InterfaceVersion version() const override { return static_cast<InterfaceVersion>(version_); }
    // The full 64-bit stamp from the process-wide counter.
    [[nodiscard]] std::int64_t versionStamp() const { return version_; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override;
    void hash(platform::hashing::Hasher& hasher) const override;

    // Interpolated values at a fractional tick; outside the nodes (0, 0), 0, (1, 1) and 1.
    [[nodiscard]] QPointF location(double tick) const;
    [[nodiscard]] double rotation(double tick) const;
    [[nodiscard]] QPointF scale(double tick) const;
    [[nodiscard]] float opacity(double tick) const;

    [[nodiscard]] std::optional<SegmentInfo> segmentInfo(double tick) const;
    // The tick of the node nearest to `tick` (the earlier one on a tie); −1 without nodes.
    [[nodiscard]] std::int64_t nearestNodeTick(double tick) const;
    // True when node `index` starts the last segment, has no path, and the last node repeats its location,
    // rotation and scale: the layer holds still until the end.
    [[nodiscard]] bool isSimpleEndSegment(std::int64_t index) const;

    // Edits. Each returns a new model with a fresh version (or none when the edit does not apply); nodes it does
    // not touch are shared with this model.
    [[nodiscard]] SegmentedRenderingModel withAnchor(QPointF anchor) const;
    // Moves the layer's pivot to a canvas point at a tick without moving the layer there. A transform at that
    // tick that cannot be inverted leaves the model as it is.
    [[nodiscard]] SegmentedRenderingModel movingAnchor(QPointF point, std::int64_t tick) const;
    [[nodiscard]] std::optional<SegmentedRenderingModel> settingNode(
        std::int64_t tick, QPointF location, double rotation, QPointF scale) const;
    // This very model (same version) when the node already stands there.
    [[nodiscard]] std::optional<SegmentedRenderingModel> movingNode(std::int64_t index, QPointF location) const;
    [[nodiscard]] std::optional<SegmentedRenderingModel> withNodeTicks(const std::vector<std::int64_t>& ticks) const;
    [[nodiscard]] std::optional<SegmentedRenderingModel> settingNodeOpacity(float opacity, std::int64_t index) const;
    // Stored as given: the path's ends are not moved to the node locations. The last node takes no path.
    [[nodiscard]] std::optional<SegmentedRenderingModel> settingNodePath(
        std::optional<platform::geometry::Path> path, std::int64_t index) const;
    [[nodiscard]] std::optional<InsertedNode> insertingNode(std::int64_t tick) const;
    // Two models, before and after the tick (the second starting at tick 0); only strictly inside the duration.
    [[nodiscard]] std::optional<std::pair<SegmentedRenderingModel, SegmentedRenderingModel>> split(
        std::int64_t tick) const;
    // The part before the tick; only strictly inside the duration.
    [[nodiscard]] std::optional<SegmentedRenderingModel> truncated(std::int64_t tick) const;

    // The nodes with one more at `tick`, interpolated within the segment holding it (the start node's path split
    // there); none when no segment holds the tick.
    [[nodiscard]] std::optional<NodeInsertion> nodesInsertingNode(std::int64_t tick) const;

    // {"t": "segmented", "d", "a", "m", "n": [node dictionaries]}. The reader throws
    // SegmentedRenderingModelDictionaryException, or the SegmentedRenderingModelNodeDictionaryException of the
    // first node that cannot be read; the model read takes a fresh version and its duration from its last node.
    [[nodiscard]] platform::archive::ObjectDictionary dictionaryRepresentation() const;
    static SegmentedRenderingModel fromDictionary(const platform::archive::ObjectDictionary& dictionary);

    // The version is not compared.
    friend bool operator==(const SegmentedRenderingModel& a, const SegmentedRenderingModel& b);

private:
    struct Segment {
        std::size_t startIndex;
        double percent;
    };
    [[nodiscard]] std::optional<Segment> segment(double tick) const;
    [[nodiscard]] QPointF location(const Segment& segment) const;
    // The first node at `tick`, or one inserted there.
    struct NodeAtTick {
        NodeInsertion list;
        bool inserted;
    };
    [[nodiscard]] std::optional<NodeAtTick> nodesWithNodeAt(std::int64_t tick) const;
    [[nodiscard]] SegmentedRenderingModel withNodes(std::vector<SegmentedNodePointer> nodes) const;

    std::int64_t version_;
    std::int64_t duration_;
    QPointF anchor_;
    bool mirrored_;
    std::vector<SegmentedNodePointer> nodes_;
};

struct InsertedNode {
    SegmentedRenderingModel model;
    SegmentedNodePointer node;
    std::size_t index = 0;
};

} // namespace rendering_model
