#include <Graphics/PathNodeEdits.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeElement.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSerializer.hpp>
#include <Graphics/ShapeSubtraction.hpp>

namespace graphics {

DrawingElementPointer ShapeElement::make(model::Shape shape)
{
    return std::make_shared<const ShapeElement>(std::move(shape));
}

std::optional<std::size_t> ShapeElement::addressedPath(const Address& address) const
{
    if (address.size() != 2 || address[0] < 0 || static_cast<std::size_t>(address[0]) >= shape_.paths.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(address[0]);
}

template <typename Edit>
std::vector<model::Path> ShapeElement::editingPaths(const AddressList& addresses, Edit edit) const
{
    std::vector<model::Path> paths;
    for (std::size_t i = 0; i < shape_.paths.size(); ++i) {
        AddressList selected;
        for (const Address& address : addresses) {
            if (!address.empty() && address.front() == static_cast<int>(i)) {
                selected.emplace_back(address.begin() + 1, address.end());
            }
        }
        if (selected.empty()) {
            paths.push_back(shape_.paths[i]);
        } else {
            edit(paths, i, shape_.paths[i], selected);
        }
    }
    return paths;
}

BoundingBox ShapeElement::boundingBox() const
{
    return graphics::boundingBox(shape_);
}

BoundingBox ShapeElement::controlBoundingBox() const
{
    return graphics::controlBoundingBox(shape_);
}

std::shared_ptr<const DrawingElementSerializer> ShapeElement::serializer() const
{
    return std::make_shared<const ShapeSerializer>(shape_);
}

bool ShapeElement::contains(double x, double y) const
{
    return fills(shape_, { x, y });
}

std::optional<HitShape> ShapeElement::hitShape(double x, double y, const Address& address) const
{
    if (!contains(x, y)) {
        return std::nullopt;
    }
    return HitShape { shape_, address };
}

std::vector<AddressedNode> ShapeElement::nodes(const Address& address) const
{
    std::vector<AddressedNode> result;
    for (std::size_t i = 0; i < shape_.paths.size(); ++i) {
        auto pathNodes = addressedNodes(shape_.paths[i], address, static_cast<int>(i));
        result.insert(result.end(), pathNodes.begin(), pathNodes.end());
    }
    return result;
}

std::optional<NearestSegmentResult> ShapeElement::nearestSegment(double x, double y, double maxDistance) const
{
    std::optional<NearestSegmentResult> best;
    for (std::size_t i = 0; i < shape_.paths.size(); ++i) {
        auto candidate = graphics::nearestSegment(shape_.paths[i], { x, y }, maxDistance);
        if (candidate && (!best || candidate->distance < best->distance)) {
            candidate->address.insert(candidate->address.begin(), static_cast<int>(i));
            best = std::move(candidate);
        }
    }
    return best;
}

std::optional<model::Node> ShapeElement::node(const Address& address) const
{
    const auto pathIndex = addressedPath(address);
    if (!pathIndex) {
        return std::nullopt;
    }
    return nodeAt(shape_.paths[*pathIndex], address[1]);
}

void ShapeElement::draw(QPainter& painter) const
{
    graphics::draw(shape_, painter);
}

DrawingElementPointer ShapeElement::applying(const QTransform& transform) const
{
    return make(graphics::applying(shape_, transform));
}

DrawingElementPointer ShapeElement::replacingSegment(const Address& address, const Segment& segment) const
{
    const auto pathIndex = addressedPath(address);
    if (!pathIndex) {
        return nullptr;
    }
    auto edited = settingSegment(shape_.paths[*pathIndex], address[1], segment);
    if (!edited) {
        return nullptr;
    }
    std::vector<model::Path> paths = shape_.paths;
    paths[*pathIndex] = std::move(*edited);
    return make(withFreshInfo(shape_, std::move(paths)));
}

DrawingElementPointer ShapeElement::withColor(const model::Color& color) const
{
    return make(graphics::withColor(shape_, color));
}

DrawingElementPointer ShapeElement::settingHandle(
    const Address& address, NodeHandleType type, const std::optional<Point>& opposite, const Point& to) const
{
    const auto pathIndex = addressedPath(address);
    if (!pathIndex) {
        return nullptr;
    }
    auto edited = movingHandle(shape_.paths[*pathIndex], address[1], type, to, opposite);
    if (!edited) {
        return nullptr;
    }
    std::vector<model::Path> paths = shape_.paths;
    paths[*pathIndex] = std::move(*edited);
    return make(withFreshInfo(shape_, std::move(paths)));
}

std::optional<InsertedNode> ShapeElement::insertingNode(const Address& address, double t) const
{
    const auto pathIndex = addressedPath(address);
    if (!pathIndex) {
        return std::nullopt;
    }
    auto split = splittingSegment(shape_.paths[*pathIndex], address[1], t);
    if (!split) {
        return std::nullopt;
    }
    std::vector<model::Path> paths = shape_.paths;
    paths[*pathIndex] = std::move(split->first);
    return InsertedNode { make(withKeptInfo(shape_, std::move(paths), shape_.color)),
        { static_cast<int>(*pathIndex), split->second } };
}

std::vector<DrawingElementPointer> ShapeElement::subtracting(const model::Shape& eraser) const
{
    std::vector<DrawingElementPointer> pieces;
    for (auto& piece : graphics::subtracting(shape_, eraser)) {
        pieces.push_back(make(std::move(piece)));
    }
    return pieces;
}

DrawingElementPointer ShapeElement::deletingNodes(const AddressList& addresses) const
{
    bool outlineDropped = false;
    auto paths = editingPaths(addresses,
        [&](std::vector<model::Path>& into, std::size_t i, const model::Path& path, const AddressList& nodes) {
            if (auto remaining = removingNodes(path, nodes)) {
                into.push_back(std::move(*remaining));
            } else if (i == 0) {
                outlineDropped = true;
            }
        });
    // Without its outline the shape goes.
    if (paths.empty() || outlineDropped) {
        return nullptr;
    }
    return make(withFreshInfo(shape_, std::move(paths)));
}

DrawingElementPointer ShapeElement::smoothingNodes(const AddressList& addresses) const
{
    return make(withFreshInfo(shape_,
        editingPaths(addresses,
            [](std::vector<model::Path>& into, std::size_t, const model::Path& path, const AddressList& nodes) {
                into.push_back(graphics::smoothingNodes(path, nodes));
            })));
}

DrawingElementPointer ShapeElement::sharpeningNodes(const AddressList& addresses) const
{
    return make(withFreshInfo(shape_,
        editingPaths(addresses,
            [](std::vector<model::Path>& into, std::size_t, const model::Path& path, const AddressList& nodes) {
                into.push_back(cornerNodes(path, nodes));
            })));
}

DrawingElementPointer ShapeElement::movingNodes(const AddressList& addresses, double dx, double dy) const
{
    return make(withFreshInfo(shape_,
        editingPaths(addresses,
            [&](std::vector<model::Path>& into, std::size_t, const model::Path& path, const AddressList& nodes) {
                into.push_back(translatingNodes(path, nodes, dx, dy));
            })));
}

} // namespace graphics
