#pragma once

#include <Common/ColorComponents.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QColor>
#include <QLinearGradient>
#include <QPointF>

#include <optional>
#include <vector>

namespace model {

// One colour stop of a gradient; `location` is the position on the axis (0 at point0, 1 at point1), not clamped.
struct GradientColorNode {
    QColor color;
    float location = 0;

    friend bool operator==(const GradientColorNode& a, const GradientColorNode& b);
    void hash(platform::hashing::Hasher& hasher) const;
};

// A linear gradient along the axis from point0 to point1. The nodes are kept in the order given, never sorted.
struct GradientColor {
    std::vector<GradientColorNode> nodes;
    QPointF point0;
    QPointF point1;

    // Red, green, blue and alpha at a point: the point projected on the axis, clamped to 0...1, and the colour
    // interpolated between the stops around that position.
    [[nodiscard]] common::RGBA color(const QPointF& point) const;

    // The gradient to fill with: the node colours at their locations along point0 to point1. Absent when there are
    // no nodes or a location lies outside 0...1 (or is not a number), which the painter cannot draw.
    [[nodiscard]] std::optional<QLinearGradient> cgGradient() const;

    // The compact archive form: {"n": [{"c": colour, "l": location}...], "p0": point, "p1": point}.
    [[nodiscard]] platform::archive::ObjectDictionary dictionaryRepresentation() const;
    // Absent unless "n" is a list of dictionaries and "p0", "p1" are points, and every node dictionary holds a
    // colour under "c" and a 32-bit float under "l".
    static std::optional<GradientColor> fromDictionary(const platform::archive::ObjectDictionary& dictionary);

    friend bool operator==(const GradientColor& a, const GradientColor& b);
    void hash(platform::hashing::Hasher& hasher) const;
};

} // namespace model
