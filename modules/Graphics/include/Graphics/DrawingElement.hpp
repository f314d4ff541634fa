#pragma once

#include <Graphics/BoundingBox.hpp>
#include <Graphics/NearestSegmentResult.hpp>
#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathNodeEdits.hpp>
#include <Graphics/Point.hpp>
#include <Graphics/Segment.hpp>
#include <Model/Color.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/Shape.hpp>

#include <QPainter>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace graphics {

class DrawingElement;
class DrawingElementSerializer;

// Elements are immutable values behind shared pointers; an edit returns a new element, or nullptr when the
// request does not apply.
using DrawingElementPointer = std::shared_ptr<const DrawingElement>;

struct HitShape {
    model::Shape shape;
    Address address;
};

struct InsertedNode {
    DrawingElementPointer element;
    Address address;
};

// What the drawing model, the tools and the renderer ask of every element of a drawing, shape or symbol alike.
// Addresses name nodes ([path index, node index] in a shape, element indices in front inside symbols); a
// segment is addressed by its start node.
class DrawingElement {
public:
    virtual ~DrawingElement() = default;

    // Union of the tight boxes of the segments.
    virtual BoundingBox boundingBox() const = 0;
    // Union of the nodes' points and handles.
    virtual BoundingBox controlBoundingBox() const = 0;
    virtual std::shared_ptr<const DrawingElementSerializer> serializer() const = 0;
    virtual std::vector<model::Shape> shapes() const = 0;
    virtual model::DrawingElementWrapper elementWrapper() const = 0;
    // Whether the point lies in the filled area.
    virtual bool contains(double x, double y) const = 0;
    // The topmost shape whose filled area holds the point, with its address below `address`.
    virtual std::optional<HitShape> hitShape(double x, double y, const Address& address) const = 0;
    // Every node with its address below `address`.
    virtual std::vector<AddressedNode> nodes(const Address& address) const = 0;
    virtual std::vector<model::Shape> shapes(const std::optional<Address>& address) const = 0;
    virtual std::optional<NearestSegmentResult> nearestSegment(double x, double y, double maxDistance) const = 0;
    virtual std::optional<model::Node> node(const Address& address) const = 0;
    // Fills with the non-zero rule in the element's colours, later elements over earlier ones.
    virtual void draw(QPainter& painter) const = 0;
    virtual DrawingElementPointer applying(const QTransform& transform) const = 0;
    virtual DrawingElementPointer replacingSegment(const Address& address, const Segment& segment) const = 0;
    virtual DrawingElementPointer withColor(const model::Color& color) const = 0;
    virtual DrawingElementPointer settingHandle(
        const Address& address, NodeHandleType type, const std::optional<Point>& opposite, const Point& to) const = 0;
    virtual std::optional<InsertedNode> insertingNode(const Address& address, double t) const = 0;
    // The element with the eraser's filled area removed: no element when it is covered entirely. Throws the
    // errors of the region operation.
    virtual std::vector<DrawingElementPointer> subtracting(const model::Shape& eraser) const = 0;
    // nullptr when nothing remains.
    virtual DrawingElementPointer deletingNodes(const AddressList& addresses) const = 0;
    virtual DrawingElementPointer smoothingNodes(const AddressList& addresses) const = 0;
    virtual DrawingElementPointer sharpeningNodes(const AddressList& addresses) const = 0;
    virtual DrawingElementPointer movingNodes(const AddressList& addresses, double dx, double dy) const = 0;
};

// The element a wrapper holds.
DrawingElementPointer drawingElement(const model::DrawingElementWrapper& wrapper);

} // namespace graphics
