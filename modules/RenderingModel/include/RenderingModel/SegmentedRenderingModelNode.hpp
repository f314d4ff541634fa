#pragma once

#include <RenderingModel/CalibratedPathCache.hpp>

#include <Graphics/CalibratedPath.hpp>
#include <platform/archive/ArchiveObject.hpp>
#include <platform/geometry/Path.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>

namespace rendering_model {

class SegmentedRenderingModelNode;
using SegmentedNodePointer = std::shared_ptr<const SegmentedRenderingModelNode>;

// One node of a segmented motion: where the layer's anchor stands at a tick, its rotation, scale and opacity, and
// the canvas path to the next node's location (none: a straight line). Immutable and shared between models; only
// the calibrated form of the path is filled in late.
class SegmentedRenderingModelNode {
public:
    // A given calibrated path must be the one of `path`.
    SegmentedRenderingModelNode(std::int64_t tick, QPointF location, double rotation, QPointF scale, float opacity,
        std::optional<platform::geometry::Path> path, std::optional<graphics::CalibratedPath> calibratedPath = {});

    static SegmentedNodePointer make(std::int64_t tick, QPointF location, double rotation, QPointF scale, float opacity,
        std::optional<platform::geometry::Path> path = {});

    SegmentedRenderingModelNode(const SegmentedRenderingModelNode&) = delete;
    SegmentedRenderingModelNode& operator=(const SegmentedRenderingModelNode&) = delete;

    [[nodiscard]] std::int64_t tick() const { return tick_; }
    [[nodiscard]] QPointF location() const { return location_; }
    [[nodiscard]] double rotation() const { return rotation_; }
    [[nodiscard]] QPointF scale() const { return scale_; }
    [[nodiscard]] float opacity() const { return opacity_; }
    [[nodiscard]] const std::optional<platform::geometry::Path>& path() const { return path_; }

    // The calibrated form of the path, built on first use; nullptr without a path.
    [[nodiscard]] const graphics::CalibratedPath* calibratedPath() const { return calibratedPath_.get(path_); }

    // Copies with one value changed; their caches start empty.
    [[nodiscard]] SegmentedNodePointer withPath(std::optional<platform::geometry::Path> path) const;
    [[nodiscard]] SegmentedNodePointer withTick(std::int64_t tick) const;
    [[nodiscard]] SegmentedNodePointer withOpacity(float opacity) const;

    // Dictionary form with one-letter keys; the reader throws SegmentedRenderingModelNodeDictionaryException.
    [[nodiscard]] platform::archive::ObjectDictionary dictionaryRepresentation() const;
    static SegmentedNodePointer fromDictionary(const platform::archive::ObjectDictionary& dictionary);

    // The cache takes no part in either.
    friend bool operator==(const SegmentedRenderingModelNode& a, const SegmentedRenderingModelNode& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    std::int64_t tick_;
    QPointF location_;
    double rotation_;
    QPointF scale_;
    float opacity_;
    std::optional<platform::geometry::Path> path_;
    CalibratedPathCache calibratedPath_;
};

} // namespace rendering_model
