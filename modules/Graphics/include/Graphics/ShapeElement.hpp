#pragma once

#include <Graphics/DrawingElement.hpp>
#include <Model/Shape.hpp>

namespace graphics {

// A shape as a drawing element.
class ShapeElement final : public DrawingElement {
public:
    explicit ShapeElement(model::Shape shape)
        : shape_(std::move(shape))
    {
    }

    static DrawingElementPointer make(model::Shape shape);

    const model::Shape& shape() const { return shape_; }

    BoundingBox boundingBox() const override;
    BoundingBox controlBoundingBox() const override;
    std::shared_ptr<const DrawingElementSerializer> serializer() const override;
    std::vector<model::Shape> shapes() const override { return { shape_ }; }
    model::DrawingElementWrapper elementWrapper() const override { return shape_; }
    bool contains(double x, double y) const override;
    std::optional<HitShape> hitShape(double x, double y, const Address& address) const override;
    std::vector<AddressedNode> nodes(const Address& address) const override;
    std::vector<model::Shape> shapes(const std::optional<Address>&) const override { return { shape_ }; }
    std::optional<NearestSegmentResult> nearestSegment(double x, double y, double maxDistance) const override;
    std::optional<model::Node> node(const Address& address) const override;
    void draw(QPainter& painter) const override;
    DrawingElementPointer applying(const QTransform& transform) const override;
    DrawingElementPointer replacingSegment(const Address& address, const Segment& segment) const override;
    DrawingElementPointer withColor(const model::Color& color) const override;
    DrawingElementPointer settingHandle(const Address& address, NodeHandleType type,
        const std::optional<Point>& opposite, const Point& to) const override;
    std::optional<InsertedNode> insertingNode(const Address& address, double t) const override;
    std::vector<DrawingElementPointer> subtracting(const model::Shape& eraser) const override;
    DrawingElementPointer deletingNodes(const AddressList& addresses) const override;
    DrawingElementPointer smoothingNodes(const AddressList& addresses) const override;
    DrawingElementPointer sharpeningNodes(const AddressList& addresses) const override;
    DrawingElementPointer movingNodes(const AddressList& addresses, double dx, double dy) const override;

private:
    // The path index of a two-entry address naming one of the paths.
    std::optional<std::size_t> addressedPath(const Address& address) const;
    // Each path with the addresses naming it (without their path index) edited; untouched paths stay as they are.
    template <typename Edit> std::vector<model::Path> editingPaths(const AddressList& addresses, Edit edit) const;

    model::Shape shape_;
};

} // namespace graphics
