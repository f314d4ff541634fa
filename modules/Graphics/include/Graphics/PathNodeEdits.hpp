#pragma once

#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/Point.hpp>
#include <Graphics/Segment.hpp>
#include <Model/Path.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace graphics {

// A node address: [path index, node index] in a shape, with element indices in front inside symbols.
using Address = std::vector<int>;
using AddressList = std::vector<Address>;

struct AddressedNode {
    model::Node node;
    Address address;

    friend bool operator==(const AddressedNode&, const AddressedNode&) = default;
};

// The opposite handle kept at its distance from the point and turned onto the line from the moved handle through
// the point, on the far side; unchanged when the moved handle sits on the point; absent when it is absent.
std::optional<Point> smoothedOppositeHandle(
    const std::optional<Point>& opposite, const Point& moved, const Point& point);

// The edits of the node tools. Each returns a new path (nothing when the request does not fit the path) and keeps
// `isClosed`. Address lists name nodes by their first entry; empty addresses and unknown nodes are skipped.
std::optional<model::Path> settingSegment(const model::Path& path, int index, const Segment& segment);
std::optional<model::Path> movingHandle(
    const model::Path& path, int index, NodeHandleType type, const Point& to, const std::optional<Point>& opposite);
// The new path and the index of the inserted node.
std::optional<std::pair<model::Path, int>> splittingSegment(const model::Path& path, int index, double t);
// Nothing when fewer than two nodes remain.
std::optional<model::Path> removingNodes(const model::Path& path, const AddressList& addresses);
model::Path smoothingNodes(const model::Path& path, const AddressList& addresses);
model::Path cornerNodes(const model::Path& path, const AddressList& addresses);
model::Path translatingNodes(const model::Path& path, const AddressList& addresses, double dx, double dy);
// Every node with the address prefix + [pathIndex, node index].
std::vector<AddressedNode> addressedNodes(const model::Path& path, const Address& prefix, int pathIndex);

} // namespace graphics
