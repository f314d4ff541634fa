#pragma once

#include <Model/FloatPoint.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>

#include <optional>

namespace model {

// A node of a path: the on-curve point and the absolute control points of the cubics arriving at it and leaving
// it, each absent when that side has no handle.
struct Node {
    FloatPoint point;
    std::optional<FloatPoint> inHandle;
    std::optional<FloatPoint> outHandle;

    // {"point", "inHandle", "outHandle"}; an absent handle leaves its key out and reads from a missing key or
    // null. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static Node fromJson(const QJsonObject& json);

    friend bool operator==(const Node&, const Node&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(point, inHandle, outHandle); }
};

} // namespace model
