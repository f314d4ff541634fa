#pragma once

#include <Model/Node.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>

#include <vector>

namespace model {

// One outline of a shape: nodes in drawing order, closed back to the first node or open.
struct Path {
    std::vector<Node> nodes;
    bool isClosed = false;

    // {"nodes": [...], "isClosed": bool}; both required. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static Path fromJson(const QJsonObject& json);

    friend bool operator==(const Path&, const Path&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(nodes, isClosed); }
};

} // namespace model
