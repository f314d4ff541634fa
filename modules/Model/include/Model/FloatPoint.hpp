#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>
#include <QPointF>

namespace model {

// A point of a vector path, stored in 32-bit floats.
struct FloatPoint {
    float x = 0;
    float y = 0;

    [[nodiscard]] QPointF toPointF() const { return { x, y }; }

    // {"x": number, "y": number}; both keys required. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static FloatPoint fromJson(const QJsonObject& json);

    // IEEE comparison: negative zero equals zero, NaN equals nothing.
    friend bool operator==(const FloatPoint& a, const FloatPoint& b) { return a.x == b.x && a.y == b.y; }
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(x, y); }
};

} // namespace model
