#include <Graphics/PathNodeEdits.hpp>

#include <set>

namespace graphics {

namespace {

std::optional<Point> toOptionalPoint(const std::optional<model::FloatPoint>& p)
{
    return p ? std::optional<Point>(toPoint(*p)) : std::nullopt;
}

std::optional<model::FloatPoint> toOptionalFloatPoint(const std::optional<Point>& p)
{
    return p ? std::optional<model::FloatPoint>(floatPoint(*p)) : std::nullopt;
}

std::optional<model::FloatPoint> handleUnlessOn(const Point& handle, const Point& point)
{
    return handle == point ? std::nullopt : std::optional<model::FloatPoint>(floatPoint(handle));
}

bool isValidIndex(const model::Path& path, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < path.nodes.size();
}

// Calls the edit once per address naming an existing node, in the order given.
template <typename Edit> model::Path editingNodes(const model::Path& path, const AddressList& addresses, Edit edit)
{
    model::Path result = path;
    for (const Address& address : addresses) {
        if (!address.empty() && isValidIndex(path, address.front())) {
            edit(result, static_cast<std::size_t>(address.front()));
        }
    }
    return result;
}

} // namespace

std::optional<Point> smoothedOppositeHandle(
    const std::optional<Point>& opposite, const Point& moved, const Point& point)
{
    if (!opposite) {
        return std::nullopt;
    }
    const double h = Point::distance(moved, point);
    if (h > 0.0) {
        return point + (point - moved) * (Point::distance(point, *opposite) / h);
    }
    return opposite;
}

std::optional<model::Path> settingSegment(const model::Path& path, int index, const Segment& segment)
{
    const int count = static_cast<int>(path.nodes.size());
    if (index < 0 || index >= count) {
        return std::nullopt;
    }
    const int next = (index + 1 == count && path.isClosed) ? 0 : index + 1;
    if (next >= count) {
        return std::nullopt;
    }
    model::Path result = path;
    const model::Node a = path.nodes[static_cast<std::size_t>(index)];
    const model::Node b = path.nodes[static_cast<std::size_t>(next)];
    model::Node& newA = result.nodes[static_cast<std::size_t>(index)];
    if (isSmooth(a)) {
        newA.inHandle
            = toOptionalFloatPoint(smoothedOppositeHandle(toOptionalPoint(a.inHandle), segment.p1(), segment.p0()));
    }
    newA.outHandle = handleUnlessOn(segment.p1(), segment.p0());
    model::Node& newB = result.nodes[static_cast<std::size_t>(next)];
    if (isSmooth(b)) {
        newB.outHandle
            = toOptionalFloatPoint(smoothedOppositeHandle(toOptionalPoint(b.outHandle), segment.p2(), segment.p3()));
    }
    newB.inHandle = handleUnlessOn(segment.p2(), segment.p3());
    return result;
}

std::optional<model::Path> movingHandle(
    const model::Path& path, int index, NodeHandleType type, const Point& to, const std::optional<Point>& opposite)
{
    if (!isValidIndex(path, index)) {
        return std::nullopt;
    }
    model::Path result = path;
    model::Node& node = result.nodes[static_cast<std::size_t>(index)];
    auto& moved = type == NodeHandleType::inHandle ? node.inHandle : node.outHandle;
    auto& other = type == NodeHandleType::inHandle ? node.outHandle : node.inHandle;
    moved = floatPoint(to);
    if (opposite) {
        other = floatPoint(*opposite);
    } else {
        other = toOptionalFloatPoint(smoothedOppositeHandle(toOptionalPoint(other), to, toPoint(node.point)));
    }
    return result;
}

std::optional<std::pair<model::Path, int>> splittingSegment(const model::Path& path, int index, double t)
{
    const int count = static_cast<int>(path.nodes.size());
    const int segmentCount = count == 0 ? 0 : (path.isClosed ? count : count - 1);
    if (index < 0 || index >= segmentCount) {
        return std::nullopt;
    }
    const int next = (index + 1) % count;
    const auto segment
        = makeSegment(path.nodes[static_cast<std::size_t>(index)], path.nodes[static_cast<std::size_t>(next)]);
    const auto [left, right] = segment->split(t);
    const bool leftStraight = left->isStraight();
    const bool rightStraight = right->isStraight();

    model::Path result = path;
    result.nodes[static_cast<std::size_t>(index)].outHandle
        = leftStraight ? std::nullopt : std::optional<model::FloatPoint>(floatPoint(left->p1()));
    result.nodes[static_cast<std::size_t>(next)].inHandle
        = rightStraight ? std::nullopt : std::optional<model::FloatPoint>(floatPoint(right->p2()));
    const model::Node inserted = makeNode(right->p0(), leftStraight ? std::nullopt : std::optional<Point>(left->p2()),
        rightStraight ? std::nullopt : std::optional<Point>(right->p1()));
    result.nodes.insert(result.nodes.begin() + index + 1, inserted);
    return std::pair { std::move(result), index + 1 };
}

std::optional<model::Path> removingNodes(const model::Path& path, const AddressList& addresses)
{
    std::set<int> removed;
    for (const Address& address : addresses) {
        if (!address.empty()) {
            removed.insert(address.front());
        }
    }
    model::Path result;
    result.isClosed = path.isClosed;
    for (std::size_t i = 0; i < path.nodes.size(); ++i) {
        if (!removed.contains(static_cast<int>(i))) {
            result.nodes.push_back(path.nodes[i]);
        }
    }
    if (result.nodes.size() < 2) {
        return std::nullopt;
    }
    return result;
}

model::Path smoothingNodes(const model::Path& path, const AddressList& addresses)
{
    const std::size_t count = path.nodes.size();
    if (count < 2) {
        return path;
    }
    return editingNodes(path, addresses, [&](model::Path& result, std::size_t i) {
        const std::size_t prev = path.isClosed ? (i + count - 1) % count : (i == 0 ? 0 : i - 1);
        const std::size_t next = path.isClosed ? (i + 1) % count : std::min(i + 1, count - 1);
        const Point prevPoint = toPoint(result.nodes[prev].point);
        const Point nextPoint = toPoint(result.nodes[next].point);
        const Point d = nextPoint - prevPoint;
        if (std::abs(d.x) <= 1e-12 && std::abs(d.y) <= 1e-12) {
            return;
        }
        const Point u = d / d.length();
        model::Node& node = result.nodes[i];
        const Point p = toPoint(node.point);
        node.inHandle = floatPoint(p - u * (Point::distance(p, prevPoint) / 3.0));
        node.outHandle = floatPoint(p + u * (Point::distance(p, nextPoint) / 3.0));
    });
}

model::Path cornerNodes(const model::Path& path, const AddressList& addresses)
{
    return editingNodes(path, addresses, [](model::Path& result, std::size_t i) {
        result.nodes[i].inHandle.reset();
        result.nodes[i].outHandle.reset();
    });
}

model::Path translatingNodes(const model::Path& path, const AddressList& addresses, double dx, double dy)
{
    const QTransform translation = QTransform::fromTranslate(dx, dy);
    return editingNodes(path, addresses,
        [&](model::Path& result, std::size_t i) { result.nodes[i] = applying(result.nodes[i], translation); });
}

std::vector<AddressedNode> addressedNodes(const model::Path& path, const Address& prefix, int pathIndex)
{
    std::vector<AddressedNode> result;
    result.reserve(path.nodes.size());
    for (std::size_t i = 0; i < path.nodes.size(); ++i) {
        Address address = prefix;
        address.push_back(pathIndex);
        address.push_back(static_cast<int>(i));
        result.push_back({ path.nodes[i], std::move(address) });
    }
    return result;
}

} // namespace graphics
