#pragma once

#include <Model/GradientColor.hpp>

#include <Common/ColorComponents.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QColor>
#include <QPointF>

#include <optional>
#include <variant>

namespace model {

// The fill of a vector shape: one solid colour, a linear gradient, or no fill.
class Color {
public:
    enum class Case { solid, gradient, clear };

    static Color solid(QColor color) { return Color(Storage(std::in_place_index<0>, std::move(color))); }
    static Color gradient(GradientColor gradient)
    {
        return Color(Storage(std::in_place_index<1>, std::move(gradient)));
    }
    static Color clear() { return Color(Storage(std::in_place_index<2>)); }

    [[nodiscard]] Case kind() const { return static_cast<Case>(storage_.index()); }
    [[nodiscard]] bool isClear() const { return kind() == Case::clear; }

    // The colour of a solid fill; absent otherwise.
    [[nodiscard]] std::optional<QColor> solidColor() const;
    // The gradient of a gradient fill; absent otherwise.
    [[nodiscard]] std::optional<GradientColor> gradientColor() const;

    // The fill's components at a point: a solid colour's own (the point is ignored), the gradient's at that
    // point, all zero for clear.
    [[nodiscard]] common::RGBA rgba(const QPointF& point) const;

    // Same case and equal payloads; solid colours by their colour object's equality.
    friend bool operator==(const Color& a, const Color& b);
    // No case marker: a solid colour feeds the colour, a gradient its content, clear the clear colour object (so a
    // solid clear colour hashes like clear while the two are unequal).
    void hash(platform::hashing::Hasher& hasher) const;

private:
    using Storage = std::variant<QColor, GradientColor, std::monostate>;

    explicit Color(Storage storage)
        : storage_(std::move(storage))
    {
    }

    Storage storage_;
};

} // namespace model
