#include <Graphics/ShapeElement.hpp>
#include <Graphics/SymbolElement.hpp>
#include <Graphics/SymbolSerializer.hpp>

namespace graphics {

namespace {

Address prefixed(int index, const Address& address)
{
    Address result { index };
    result.insert(result.end(), address.begin(), address.end());
    return result;
}

Address extended(const Address& address, int index)
{
    Address result = address;
    result.push_back(index);
    return result;
}

Address rest(const Address& address)
{
    return Address(address.begin() + 1, address.end());
}

template <typename Box> BoundingBox unionOf(const std::vector<DrawingElementPointer>& elements, Box box)
{
    BoundingBox result;
    for (const auto& element : elements) {
        const BoundingBox b = box(*element);
        result = { std::min(result.minX, b.minX), std::min(result.minY, b.minY), std::max(result.maxX, b.maxX),
            std::max(result.maxY, b.maxY) };
    }
    return result;
}

} // namespace

DrawingElementPointer drawingElement(const model::DrawingElementWrapper& wrapper)
{
    if (const auto* shape = wrapper.shape()) {
        return ShapeElement::make(*shape);
    }
    return SymbolElement::make(*wrapper.symbol());
}

SymbolElement::SymbolElement(model::Symbol symbol)
    : symbol_(std::move(symbol))
{
    elements_.reserve(symbol_.elements.size());
    for (const auto& element : symbol_.elements) {
        elements_.push_back(drawingElement(element));
    }
}

DrawingElementPointer SymbolElement::make(model::Symbol symbol)
{
    return std::make_shared<const SymbolElement>(std::move(symbol));
}

std::shared_ptr<const SymbolElement> SymbolElement::make(const std::vector<DrawingElementPointer>& elements)
{
    model::Symbol symbol;
    symbol.elements.reserve(elements.size());
    for (const auto& element : elements) {
        symbol.elements.push_back(element->elementWrapper());
    }
    return std::make_shared<const SymbolElement>(std::move(symbol));
}

std::optional<std::size_t> SymbolElement::addressedElement(const Address& address) const
{
    if (address.empty() || address.front() < 0 || static_cast<std::size_t>(address.front()) >= elements_.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(address.front());
}

template <typename Edit> DrawingElementPointer SymbolElement::editingElement(const Address& address, Edit edit) const
{
    const auto index = addressedElement(address);
    if (!index) {
        return nullptr;
    }
    DrawingElementPointer answer = edit(*elements_[*index], rest(address));
    if (!answer) {
        return nullptr;
    }
    std::vector<DrawingElementPointer> elements = elements_;
    elements[*index] = std::move(answer);
    return make(elements);
}

template <typename Edit>
std::vector<DrawingElementPointer> SymbolElement::editingElements(const AddressList& addresses, Edit edit) const
{
    std::vector<DrawingElementPointer> result;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        AddressList selected;
        for (const Address& address : addresses) {
            if (!address.empty() && address.front() == static_cast<int>(i)) {
                selected.push_back(rest(address));
            }
        }
        if (selected.empty()) {
            result.push_back(elements_[i]);
        } else if (auto answer = edit(*elements_[i], selected)) {
            result.push_back(std::move(answer));
        }
    }
    return result;
}

BoundingBox SymbolElement::boundingBox() const
{
    return unionOf(elements_, [](const DrawingElement& e) { return e.boundingBox(); });
}

BoundingBox SymbolElement::controlBoundingBox() const
{
    return unionOf(elements_, [](const DrawingElement& e) { return e.controlBoundingBox(); });
}

std::shared_ptr<const DrawingElementSerializer> SymbolElement::serializer() const
{
    return std::make_shared<const SymbolSerializer>(symbol_);
}

std::vector<model::Shape> SymbolElement::shapes() const
{
    std::vector<model::Shape> result;
    for (const auto& element : elements_) {
        auto more = element->shapes();
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}

bool SymbolElement::contains(double x, double y) const
{
    return std::any_of(
        elements_.begin(), elements_.end(), [x, y](const auto& element) { return element->contains(x, y); });
}

std::optional<HitShape> SymbolElement::hitShape(double x, double y, const Address& address) const
{
    for (std::size_t i = elements_.size(); i-- > 0;) {
        if (auto hit = elements_[i]->hitShape(x, y, extended(address, static_cast<int>(i)))) {
            return hit;
        }
    }
    return std::nullopt;
}

std::vector<AddressedNode> SymbolElement::nodes(const Address& address) const
{
    std::vector<AddressedNode> result;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        auto more = elements_[i]->nodes(extended(address, static_cast<int>(i)));
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}

std::vector<model::Shape> SymbolElement::shapes(const std::optional<Address>& address) const
{
    std::vector<model::Shape> result;
    const auto append
        = [&result](const std::vector<model::Shape>& more) { result.insert(result.end(), more.begin(), more.end()); };
    if (!address || address->empty()) {
        for (const auto& element : elements_) {
            append(element->shapes(std::nullopt));
        }
        return result;
    }
    const int first = address->front();
    if (first < 0 || static_cast<std::size_t>(first) >= elements_.size()) {
        return result;
    }
    const auto& addressed = symbol_.elements[static_cast<std::size_t>(first)];
    if (!addressed.shape()) {
        append(elements_[static_cast<std::size_t>(first)]->shapes(rest(*address)));
    }
    for (std::size_t i = static_cast<std::size_t>(first) + 1; i < elements_.size(); ++i) {
        append(elements_[i]->shapes(std::nullopt));
    }
    return result;
}

std::optional<NearestSegmentResult> SymbolElement::nearestSegment(double x, double y, double maxDistance) const
{
    std::optional<NearestSegmentResult> best;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const BoundingBox box = elements_[i]->controlBoundingBox();
        // Comparisons with a non-number pass.
        if (maxDistance < box.minX - x || maxDistance < x - box.maxX || maxDistance < box.minY - y
            || maxDistance < y - box.maxY) {
            continue;
        }
        auto candidate = elements_[i]->nearestSegment(x, y, maxDistance);
        if (candidate && candidate->distance <= maxDistance && (!best || best->distance > candidate->distance)) {
            candidate->address = prefixed(static_cast<int>(i), candidate->address);
            best = std::move(candidate);
        }
    }
    return best;
}

std::optional<model::Node> SymbolElement::node(const Address& address) const
{
    const auto index = addressedElement(address);
    if (!index) {
        return std::nullopt;
    }
    return elements_[*index]->node(rest(address));
}

void SymbolElement::draw(QPainter& painter) const
{
    for (const auto& element : elements_) {
        element->draw(painter);
    }
}

DrawingElementPointer SymbolElement::applying(const QTransform& transform) const
{
    std::vector<DrawingElementPointer> mapped;
    for (const auto& element : elements_) {
        mapped.push_back(element->applying(transform));
    }
    return make(mapped);
}

DrawingElementPointer SymbolElement::replacingSegment(const Address& address, const Segment& segment) const
{
    return editingElement(address,
        [&](const DrawingElement& element, const Address& rest) { return element.replacingSegment(rest, segment); });
}

DrawingElementPointer SymbolElement::withColor(const model::Color& color) const
{
    std::vector<DrawingElementPointer> coloured;
    for (const auto& element : elements_) {
        coloured.push_back(element->withColor(color));
    }
    return make(coloured);
}

DrawingElementPointer SymbolElement::settingHandle(
    const Address& address, NodeHandleType type, const std::optional<Point>& opposite, const Point& to) const
{
    return editingElement(address, [&](const DrawingElement& element, const Address& rest) {
        return element.settingHandle(rest, type, opposite, to);
    });
}

std::optional<InsertedNode> SymbolElement::insertingNode(const Address& address, double t) const
{
    const auto index = addressedElement(address);
    if (!index) {
        return std::nullopt;
    }
    auto answer = elements_[*index]->insertingNode(rest(address), t);
    if (!answer) {
        return std::nullopt;
    }
    std::vector<DrawingElementPointer> elements = elements_;
    elements[*index] = answer->element;
    return InsertedNode { make(elements), prefixed(static_cast<int>(*index), answer->address) };
}

std::vector<DrawingElementPointer> SymbolElement::subtracting(const model::Shape& eraser) const
{
    std::vector<DrawingElementPointer> remaining;
    for (const auto& element : elements_) {
        auto pieces = element->subtracting(eraser);
        remaining.insert(remaining.end(), pieces.begin(), pieces.end());
    }
    // The group stays, even when nothing of it remains.
    return { make(remaining) };
}

DrawingElementPointer SymbolElement::deletingNodes(const AddressList& addresses) const
{
    auto remaining = editingElements(addresses,
        [](const DrawingElement& element, const AddressList& selected) { return element.deletingNodes(selected); });
    if (remaining.empty()) {
        return nullptr;
    }
    return make(remaining);
}

DrawingElementPointer SymbolElement::smoothingNodes(const AddressList& addresses) const
{
    return make(editingElements(addresses,
        [](const DrawingElement& element, const AddressList& selected) { return element.smoothingNodes(selected); }));
}

DrawingElementPointer SymbolElement::sharpeningNodes(const AddressList& addresses) const
{
    return make(editingElements(addresses,
        [](const DrawingElement& element, const AddressList& selected) { return element.sharpeningNodes(selected); }));
}

DrawingElementPointer SymbolElement::movingNodes(const AddressList& addresses, double dx, double dy) const
{
    return make(editingElements(addresses, [&](const DrawingElement& element, const AddressList& selected) {
        return element.movingNodes(selected, dx, dy);
    }));
}

} // namespace graphics
