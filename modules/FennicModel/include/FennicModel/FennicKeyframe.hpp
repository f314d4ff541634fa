#pragma once

#include <FennicModel/FennicObject.hpp>

#include <platform/geometry/Path.hpp>

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
}

namespace fennic_model {

enum class FennicKeyframeRotationStyle : std::int64_t {
    defaultStyle = 0,
    clockwise = 1,
    counterclockwise = 2,
    alongPath = 3,
};

// One keyframe of a placed clip's motion, in the document's ticks (30 a second).
class FennicKeyframe final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQKeyframe";

    struct Fields {
        std::int64_t tick = 0;
        QPointF anchor;
        float rotation = 0;
        QPointF scale;
        float opacity = 0;
        FennicKeyframeRotationStyle rotationStyle = FennicKeyframeRotationStyle::defaultStyle;
        std::int64_t extraRotations = 0;
        float rate = 0;
        std::optional<platform::geometry::Path> path;
    };

    explicit FennicKeyframe(Fields fields)
        : fields_(std::move(fields))
    {
    }

    [[nodiscard]] std::int64_t tick() const { return fields_.tick; }
    [[nodiscard]] QPointF anchor() const { return fields_.anchor; }
    [[nodiscard]] float rotation() const { return fields_.rotation; }
    [[nodiscard]] QPointF scale() const { return fields_.scale; }
    [[nodiscard]] float opacity() const { return fields_.opacity; }
    [[nodiscard]] FennicKeyframeRotationStyle rotationStyle() const { return fields_.rotationStyle; }
    [[nodiscard]] std::int64_t extraRotations() const { return fields_.extraRotations; }
    [[nodiscard]] float rate() const { return fields_.rate; }
    // Absent when the archive held none or its records did not decode.
    [[nodiscard]] const std::optional<platform::geometry::Path>& path() const { return fields_.path; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // Nothing for a rotation style outside 0...3, a tick that is not finite or outside the 64-bit range, or a point,
    // rotation, scale, opacity or rate that is not finite.
    static std::shared_ptr<const FennicKeyframe> decode(platform::archive::KeyedDecoder& decoder);

private:
    Fields fields_;
};

} // namespace fennic_model
