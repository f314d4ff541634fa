#pragma once

#include <FennicModel/FennicObject.hpp>

#include <QColor>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::archive {
class KeyedDecoder;
}

namespace fennic_model {

// A fill colour, solid or gradient. The base class decoded on its own is a colour without content. Encoding any of
// them stops the program with "ABSTRACT".
class FennicShapeColor : public FennicObject {
public:
    static constexpr std::string_view className = "ZQShapeColor";

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    static std::shared_ptr<const FennicShapeColor> decode(platform::archive::KeyedDecoder& decoder);
};

class FennicSolidShapeColor final : public FennicShapeColor {
public:
    static constexpr std::string_view className = "ZQSolidShapeColor";

    explicit FennicSolidShapeColor(QColor color)
        : color_(color)
    {
    }

    [[nodiscard]] const QColor& color() const { return color_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicSolidShapeColor> decode(platform::archive::KeyedDecoder& decoder);

private:
    QColor color_;
};

// One colour stop: "c" the colour, "x" its place along the gradient (any value).
class FennicGradientColorNode final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQGradientColorNode";

    FennicGradientColorNode(QColor color, float location)
        : color_(color)
        , location_(location)
    {
    }

    [[nodiscard]] const QColor& color() const { return color_; }
    [[nodiscard]] float location() const { return location_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicGradientColorNode> decode(platform::archive::KeyedDecoder& decoder);

private:
    QColor color_;
    float location_;
};

enum class FennicGradientType : std::int64_t {
    linear = 0,
    radial = 1,
};

class FennicGradientShapeColor final : public FennicShapeColor {
public:
    static constexpr std::string_view className = "ZQGradientShapeColor";

    FennicGradientShapeColor(std::vector<std::shared_ptr<const FennicGradientColorNode>> nodes, FennicGradientType type,
        QPointF point0, QPointF point1);

    [[nodiscard]] const std::vector<std::shared_ptr<const FennicGradientColorNode>>& gradientColorNodes() const
    {
        return nodes_;
    }
    [[nodiscard]] FennicGradientType gradientType() const { return type_; }
    [[nodiscard]] QPointF point0() const { return point0_; }
    [[nodiscard]] QPointF point1() const { return point1_; }
    // The distance from point0 to point1, kept after the first read.
    [[nodiscard]] double radius() const;

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // Nothing for a missing or empty "nodes", a "type" other than 0 and 1, or a point that is not finite.
    static std::shared_ptr<const FennicGradientShapeColor> decode(platform::archive::KeyedDecoder& decoder);

private:
    std::vector<std::shared_ptr<const FennicGradientColorNode>> nodes_;
    FennicGradientType type_;
    QPointF point0_;
    QPointF point1_;
    mutable std::optional<double> radius_;
};

} // namespace fennic_model
