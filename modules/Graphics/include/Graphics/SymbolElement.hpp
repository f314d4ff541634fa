#pragma once

#include <Graphics/DrawingElement.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/Symbol.hpp>

#include <vector>

namespace graphics {

// A symbol as a drawing element: every request is handed to its elements, with addresses that begin with the
// element's index.
class SymbolElement final : public DrawingElement {
public:
    explicit SymbolElement(model::Symbol symbol);

    static DrawingElementPointer make(model::Symbol symbol);
    // The symbol whose elements are the wrappers of the given elements, in order.
    static std::shared_ptr<const SymbolElement> make(const std::vector<DrawingElementPointer>& elements);

    const model::Symbol& symbol() const { return symbol_; }
    const std::vector<DrawingElementPointer>& drawingElements() const { return elements_; }

    BoundingBox boundingBox() const override;
    BoundingBox controlBoundingBox() const override;
    std::shared_ptr<const DrawingElementSerializer> serializer() const override;
    std::vector<model::Shape> shapes() const override;
    model::DrawingElementWrapper elementWrapper() const override { return symbol_; }
    bool contains(double x, double y) const override;
    std::optional<HitShape> hitShape(double x, double y, const Address& address) const override;
    std::vector<AddressedNode> nodes(const Address& address) const override;
    std::vector<model::Shape> shapes(const std::optional<Address>& address) const override;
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
    // The element an address begins with, with its index.
    std::optional<std::size_t> addressedElement(const Address& address) const;
    // The symbol with element i replaced by the answer of the edit for the rest of the address; nullptr when
    // there is no such element or the element answers nothing.
    template <typename Edit> DrawingElementPointer editingElement(const Address& address, Edit edit) const;
    // Each element named by some address edited with those addresses (their first entry dropped).
    template <typename Edit>
    std::vector<DrawingElementPointer> editingElements(const AddressList& addresses, Edit edit) const;

    model::Symbol symbol_;
    std::vector<DrawingElementPointer> elements_;
};

} // namespace graphics
