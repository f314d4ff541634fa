#include "Drawing/DrawingOperations.hpp"

#include "Drawing/DrawingElements.hpp"
#include "Drawing/DrawingThumbnailCache.hpp"
#include "Drawing/DrawingVersionManager.hpp"

#include <Graphics/BoundingBox.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <Common/DebugLog.hpp>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>

namespace drawing {

namespace {

using Wrappers = std::vector<model::DrawingElementWrapper>;

bool isSelected(const IndexSet& positions, std::size_t position)
{
    return positions.contains(static_cast<std::int64_t>(position));
}

// The elements' boxes folded together; with positions, only those elements'.
graphics::BoundingBox foldedBox(const Wrappers& elements, const IndexSet* positions)
{
    graphics::BoundingBox box;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (positions && !isSelected(*positions, i)) {
            continue;
        }
        // A shape's box straight from the shape: wrapping it as an element would copy it first.
        const auto* shape = elements[i].shape();
        const auto element
            = shape ? graphics::boundingBox(*shape) : graphics::drawingElement(elements[i])->boundingBox();
        box.minX = std::min(box.minX, element.minX);
        box.minY = std::min(box.minY, element.minY);
        box.maxX = std::max(box.maxX, element.maxX);
        box.maxY = std::max(box.maxY, element.maxY);
    }
    return box;
}

// The last step of every edit, in this order: thumbnail mark, copy, bounds, elements, version.
model::Drawing commit(const model::Drawing& drawing, Wrappers elements)
{
    DrawingThumbnailCache::shared().needsUpdate.insert(drawing.id);
    // The copy leaves the old elements behind: copying them only to replace them costs every element once more
    // on each move of a drag.
    model::Drawing next(drawing.id, drawing.bounds, std::nullopt, drawing.version);
    next.persistentStoreId = drawing.persistentStoreId;
    next.bounds = bounds(elements);
    next.elements = std::move(elements);
    next.version = DrawingVersionManager::shared().nextVersion(drawing);
    return next;
}

// Each selected element replaced by the edit's answer, the others kept in place.
template <typename Edit> Wrappers replacingSelected(const Wrappers& elements, const IndexSet& positions, Edit edit)
{
    Wrappers result;
    result.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        result.push_back(isSelected(positions, i) ? edit(*graphics::drawingElement(elements[i])) : elements[i]);
    }
    return result;
}

const Wrappers& emptyElements()
{
    static const Wrappers empty;
    return empty;
}

const Wrappers& elementsOf(const model::Drawing& drawing)
{
    return drawing.elements ? *drawing.elements : emptyElements();
}

} // namespace

std::vector<model::Shape> shapesAbove(const model::Drawing& drawing, const std::optional<graphics::Address>& address)
{
    const auto elements = drawingElements(drawing);
    std::vector<model::Shape> result;
    const auto append = [&result](std::vector<model::Shape> shapes) {
        result.insert(result.end(), std::make_move_iterator(shapes.begin()), std::make_move_iterator(shapes.end()));
    };
    if (!address || address->empty()) {
        for (const auto& element : elements) {
            append(element->shapes(std::nullopt));
        }
        return result;
    }
    const int p = address->front();
    if (p < 0 || static_cast<std::size_t>(p) >= elements.size()) {
        return result;
    }
    const auto& addressed = elements[static_cast<std::size_t>(p)];
    if (addressed->elementWrapper().kind() == model::DrawingElementWrapper::Kind::symbol) {
        append(addressed->shapes(graphics::Address(address->begin() + 1, address->end())));
    }
    for (std::size_t i = static_cast<std::size_t>(p) + 1; i < elements.size(); ++i) {
        append(elements[i]->shapes(std::nullopt));
    }
    return result;
}

std::optional<model::Node> node(const model::Drawing& drawing, const graphics::Address& address)
{
    const auto& elements = elementsOf(drawing);
    if (address.empty() || address.front() < 0 || static_cast<std::size_t>(address.front()) >= elements.size()) {
        return std::nullopt;
    }
    return graphics::drawingElement(elements[static_cast<std::size_t>(address.front())])
        ->node(graphics::Address(address.begin() + 1, address.end()));
}

std::optional<graphics::HitShape> topmostShapeContaining(const model::Drawing& drawing, const QPointF& point)
{
    const auto elements = drawingElements(drawing);
    try {
        for (std::size_t i = elements.size(); i-- > 0;) {
            if (auto hit = elements[i]->hitShape(point.x(), point.y(), { static_cast<int>(i) })) {
                return hit;
            }
        }
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QStringLiteral("EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

QRectF bounds(const std::vector<model::DrawingElementWrapper>& elements)
{
    const auto box = foldedBox(elements, nullptr);
    if (!std::isfinite(box.minX)) {
        return core_data_model::coded::nullRect();
    }
    return box.rect();
}

model::Drawing committingElements(const model::Drawing& drawing, std::vector<model::DrawingElementWrapper> elements)
{
    return commit(drawing, std::move(elements));
}

std::optional<model::Drawing> appendingElement(const model::Drawing& drawing, const model::DrawingElementWrapper& element)
{
    return appendingElements(drawing, { element });
}

std::optional<model::Drawing> appendingElements(
    const model::Drawing& drawing, const std::vector<model::DrawingElementWrapper>& elements)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    Wrappers next = *drawing.elements;
    next.insert(next.end(), elements.begin(), elements.end());
    return commit(drawing, std::move(next));
}

std::optional<model::Drawing> removingElements(const model::Drawing& drawing, const IndexSet& positions)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    Wrappers next;
    for (std::size_t i = 0; i < drawing.elements->size(); ++i) {
        if (!isSelected(positions, i)) {
            next.push_back((*drawing.elements)[i]);
        }
    }
    return commit(drawing, std::move(next));
}

std::optional<model::Drawing> movingElements(const model::Drawing& drawing, const IndexSet& from, const IndexSet& to)
{
    if (from == to || from.size() != to.size() || !drawing.elements || from.empty()
        || *from.rbegin() >= static_cast<std::int64_t>(drawing.elements->size()) || *from.begin() < 0) {
        return std::nullopt;
    }
    Wrappers moved;
    Wrappers rest;
    for (std::size_t i = 0; i < drawing.elements->size(); ++i) {
        (isSelected(from, i) ? moved : rest).push_back((*drawing.elements)[i]);
    }
    std::size_t k = 0;
    for (const std::int64_t target : to) {
        const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(rest.size())));
        rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at), moved[k++]);
    }
    return commit(drawing, std::move(rest));
}

std::optional<std::pair<model::Drawing, IndexSet>> duplicatingElements(
    const model::Drawing& drawing, const IndexSet& positions)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    Wrappers next = *drawing.elements;
    for (std::size_t i = 0; i < drawing.elements->size(); ++i) {
        if (isSelected(positions, i)) {
            next.push_back((*drawing.elements)[i]);
        }
    }
    const auto oldCount = static_cast<std::int64_t>(drawing.elements->size());
    const auto newCount = static_cast<std::int64_t>(next.size());
    if (newCount == oldCount) {
        return std::nullopt;
    }
    IndexSet copies;
    for (std::int64_t i = oldCount; i < newCount; ++i) {
        copies.insert(i);
    }
    return std::pair { commit(drawing, std::move(next)), std::move(copies) };
}

std::optional<model::Drawing> flippingElements(const model::Drawing& drawing, const IndexSet& positions, bool horizontally)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    const auto box = foldedBox(*drawing.elements, &positions);
    if (!std::isfinite(box.minX)) {
        return std::nullopt;
    }
    const QTransform mirror = horizontally ? QTransform(-1, 0, 0, 1, 2 * box.midX(), 0)
                                           : QTransform(1, 0, 0, -1, 0, 2 * box.midY());
    return commit(drawing, replacingSelected(*drawing.elements, positions, [&mirror](const graphics::DrawingElement& element) {
        return element.applying(mirror)->elementWrapper();
    }));
}

std::optional<std::pair<model::Drawing, std::int64_t>> groupingElements(
    const model::Drawing& drawing, const IndexSet& positions)
{
    if (!drawing.elements || positions.empty()) {
        return std::nullopt;
    }
    Wrappers selected;
    Wrappers rest;
    for (std::size_t i = 0; i < drawing.elements->size(); ++i) {
        (isSelected(positions, i) ? selected : rest).push_back((*drawing.elements)[i]);
    }
    const std::int64_t lowest = *positions.begin();
    if (selected.empty() || lowest < 0 || lowest > static_cast<std::int64_t>(rest.size())) {
        return std::nullopt;
    }
    Wrappers grouped;
    grouped.reserve(rest.size() + 1);
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (static_cast<std::int64_t>(i) == lowest) {
            grouped.emplace_back(model::Symbol { std::move(selected) });
        }
        if (i < rest.size()) {
            grouped.push_back(std::move(rest[i]));
        }
    }
    return std::pair { commit(drawing, std::move(grouped)), lowest };
}

std::optional<std::pair<model::Drawing, IndexSet>> ungroupingElements(
    const model::Drawing& drawing, const IndexSet& positions)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    const Wrappers& old = *drawing.elements;
    Wrappers next;
    IndexSet released;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const bool selected = isSelected(positions, i);
        if (selected && old[i].symbol()) {
            for (const auto& member : old[i].symbol()->elements) {
                released.insert(static_cast<std::int64_t>(next.size()));
                next.push_back(member);
            }
        } else {
            if (selected) {
                released.insert(static_cast<std::int64_t>(next.size()));
            }
            next.push_back(old[i]);
        }
    }
    bool ungrouped = next.size() != old.size();
    for (std::size_t i = 0; !ungrouped && i < old.size(); ++i) {
        ungrouped = old[i].symbol() && !next[i].symbol();
    }
    if (!ungrouped) {
        return std::nullopt;
    }
    return std::pair { commit(drawing, std::move(next)), std::move(released) };
}

std::optional<model::Drawing> settingColor(const model::Drawing& drawing, const model::Color& color, const IndexSet& positions)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    return commit(drawing, replacingSelected(*drawing.elements, positions, [&color](const graphics::DrawingElement& element) {
        return element.withColor(color)->elementWrapper();
    }));
}

std::optional<model::Drawing> subtractingShape(const model::Drawing& drawing, const model::Shape& eraser)
{
    if (!drawing.elements) {
        return std::nullopt;
    }
    Wrappers next;
    try {
        for (const auto& wrapper : *drawing.elements) {
            for (const auto& remaining : graphics::drawingElement(wrapper)->subtracting(eraser)) {
                next.push_back(remaining->elementWrapper());
            }
        }
    } catch (const std::exception&) {
        return drawing;
    }
    return commit(drawing, std::move(next));
}

} // namespace drawing
