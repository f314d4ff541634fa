#pragma once

#include <RenderingModel/CalibratedPathCache.hpp>
#include <RenderingModel/KeyframeRotationStyle.hpp>

#include <Graphics/CalibratedPath.hpp>
#include <platform/archive/ArchiveObject.hpp>
#include <platform/geometry/Path.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>

namespace rendering_model {

class Keyframe;
using KeyframePointer = std::shared_ptr<const Keyframe>;

// One keyframe of a keyframe motion: the layer's rotation, scale and opacity at a tick, and the canvas path its
// anchor follows to the next keyframe. Immutable and shared between copies of a model; only the calibrated form
// of the path is filled in late.
class Keyframe {
public:
    Keyframe(std::int64_t tick, QPointF anchor, float rotation, QPointF scale, float opacity,
        std::optional<platform::geometry::Path> path, KeyframeRotationStyle rotationStyle, std::int64_t extraRotations,
        float rate);

    static KeyframePointer make(std::int64_t tick, QPointF anchor, float rotation, QPointF scale, float opacity,
        std::optional<platform::geometry::Path> path, KeyframeRotationStyle rotationStyle, std::int64_t extraRotations,
        float rate);

    Keyframe(const Keyframe&) = delete;
    Keyframe& operator=(const Keyframe&) = delete;

    [[nodiscard]] std::int64_t tick() const { return tick_; }
    // The point of the layer, in its own coordinates, that the transform places on the path.
    [[nodiscard]] QPointF anchor() const { return anchor_; }
    [[nodiscard]] float rotation() const { return rotation_; }
    [[nodiscard]] QPointF scale() const { return scale_; }
    [[nodiscard]] float opacity() const { return opacity_; }
    [[nodiscard]] const std::optional<platform::geometry::Path>& path() const { return path_; }
    [[nodiscard]] KeyframeRotationStyle rotationStyle() const { return rotationStyle_; }
    [[nodiscard]] std::int64_t extraRotations() const { return extraRotations_; }
    // Kept, compared and stored; evaluation does not use it.
    [[nodiscard]] float rate() const { return rate_; }

    // The calibrated form of the path, built on first use; nullptr without a path.
    [[nodiscard]] const graphics::CalibratedPath* calibratedPath() const { return calibratedPath_.get(path_); }

    // The transform from this keyframe towards `next` at a fraction of the segment (used as the fraction of the
    // path's length); the identity when the path is missing or has no line or cubic piece.
    [[nodiscard]] QTransform transform(const Keyframe& next, double percent) const;
    // The rotation from this keyframe towards `next` by this keyframe's rotation style.
    [[nodiscard]] double rotation(const Keyframe& next, double percent) const;

    // Dictionary form with one-letter keys; the reader throws KeyframeDictionaryException.
    [[nodiscard]] platform::archive::ObjectDictionary dictionaryRepresentation() const;
    static KeyframePointer fromDictionary(const platform::archive::ObjectDictionary& dictionary);

    // The cache takes no part in either.
    friend bool operator==(const Keyframe& a, const Keyframe& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    std::int64_t tick_;
    QPointF anchor_;
    float rotation_;
    QPointF scale_;
    float opacity_;
    std::optional<platform::geometry::Path> path_;
    KeyframeRotationStyle rotationStyle_;
    std::int64_t extraRotations_;
    float rate_;
    CalibratedPathCache calibratedPath_;
};

} // namespace rendering_model
