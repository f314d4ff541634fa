#pragma once

#include <FennicModel/FennicPath.hpp>
#include <FennicModel/FennicShapeColor.hpp>

#include <QColor>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fennic_model {

// A filled and/or stroked figure of one or more contours.
class FennicShape final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQUnmanagedShape";

    struct Fields {
        std::shared_ptr<const FennicShapeColor> fillColor;
        std::optional<QColor> lineColor;
        // Raw values as stored: 0 butt caps, 0 miter joins.
        std::int32_t lineCapStyle = 0;
        std::int32_t lineJoinStyle = 0;
        float lineWidth = 0;
        std::vector<std::shared_ptr<const FennicPath>> paths;
    };

    explicit FennicShape(Fields fields)
        : fields_(std::move(fields))
    {
    }

    // Null without a fill.
    [[nodiscard]] const std::shared_ptr<const FennicShapeColor>& fillColor() const { return fields_.fillColor; }
    [[nodiscard]] const std::optional<QColor>& lineColor() const { return fields_.lineColor; }
    [[nodiscard]] std::int32_t lineCapStyle() const { return fields_.lineCapStyle; }
    [[nodiscard]] std::int32_t lineJoinStyle() const { return fields_.lineJoinStyle; }
    [[nodiscard]] float lineWidth() const { return fields_.lineWidth; }
    [[nodiscard]] const std::vector<std::shared_ptr<const FennicPath>>& paths() const { return fields_.paths; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // Only a missing "paths" fails; colours that do not read leave the shape without them.
    static std::shared_ptr<const FennicShape> decode(platform::archive::KeyedDecoder& decoder);

private:
    Fields fields_;
};

} // namespace fennic_model
