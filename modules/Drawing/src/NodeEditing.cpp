#include "Drawing/NodeEditing.hpp"

#include <Graphics/DrawingElement.hpp>

#include <Model/DrawingElementWrapper.hpp>

namespace drawing {

namespace {

// Each element answers for the selected nodes below it (addresses without their element index); elements with
// none stay as they are. An element the edit removes becomes nothing.
template <typename Edit>
std::vector<std::optional<model::DrawingElementWrapper>> editingNodes(
    const Elements& elements, const std::vector<NodeAddress>& selected, Edit edit)
{
    std::vector<std::optional<model::DrawingElementWrapper>> results;
    results.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        graphics::AddressList below;
        for (const auto& address : selected) {
            if (!address.empty() && address.front() == static_cast<std::int64_t>(i)) {
                below.emplace_back(address.begin() + 1, address.end());
            }
        }
        if (below.empty()) {
            results.emplace_back(elements[i]);
            continue;
        }
        const auto edited = edit(*graphics::drawingElement(elements[i]), below);
        results.push_back(edited ? std::optional(edited->elementWrapper()) : std::nullopt);
    }
    return results;
}

const std::vector<NodeAddress>* nonEmptyNodeSelection(const Document& document)
{
    const auto& nodes = document.selectedNodeAddresses;
    return nodes && !nodes->empty() ? &*nodes : nullptr;
}

// An edit that keeps every element (translate, smooth, corner) with both selections kept.
template <typename Edit> std::optional<Document> keepingEdit(const Document& document, Edit edit)
{
    const auto* drawing = selectedDrawing(document);
    const auto* nodes = nonEmptyNodeSelection(document);
    if (!drawing || !nodes) {
        return std::nullopt;
    }
    Elements next;
    for (auto& element : editingNodes(elementsOf(*drawing), *nodes, edit)) {
        next.push_back(std::move(*element));
    }
    return replacingSelectedDrawing(document, committingElements(*drawing, std::move(next)));
}

} // namespace

Document settingSelectedElementIndexSet(const Document& document, const std::optional<IndexSet>& set)
{
    const std::int64_t largest = set && !set->empty() ? *set->rbegin() : -1;
    const auto* drawing = selectedDrawing(document);
    const bool accepted = drawing ? largest < static_cast<std::int64_t>(elementsOf(*drawing).size()) : largest == -1;
    if (!accepted) {
        return document;
    }
    Document next = document;
    next.selectedElementIndexSet = set;
    next.selectedNodeAddresses = std::nullopt;
    return next;
}

Document applyingFillColorToSelectedElements(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    const auto& selection = document.selectedElementIndexSet;
    if (!drawing || !selection || selection->empty()) {
        return document;
    }
    auto colored = settingColor(*drawing, document.fillColor, *selection);
    return colored ? replacingSelectedDrawing(document, std::move(*colored)) : document;
}

Document translatingSelectedNodes(const Document& document, double dx, double dy)
{
    return keepingEdit(document, [dx, dy](const graphics::DrawingElement& element, const graphics::AddressList& nodes) {
        return element.movingNodes(nodes, dx, dy);
    }).value_or(document);
}

std::optional<Document> smoothingSelectedNodes(const Document& document)
{
    return keepingEdit(document, [](const graphics::DrawingElement& element, const graphics::AddressList& nodes) {
        return element.smoothingNodes(nodes);
    });
}

std::optional<Document> corneringSelectedNodes(const Document& document)
{
    return keepingEdit(document, [](const graphics::DrawingElement& element, const graphics::AddressList& nodes) {
        return element.sharpeningNodes(nodes);
    });
}

std::optional<Document> deletingSelectedNodes(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    const auto* nodes = nonEmptyNodeSelection(document);
    if (!drawing || !nodes) {
        return std::nullopt;
    }
    const auto results = editingNodes(elementsOf(*drawing), *nodes,
        [](const graphics::DrawingElement& element, const graphics::AddressList& addresses) {
            return element.deletingNodes(addresses);
        });
    Elements next;
    std::vector<std::int64_t> newPosition(results.size(), -1);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i]) {
            newPosition[i] = static_cast<std::int64_t>(next.size());
            next.push_back(*results[i]);
        }
    }
    // By position: equal elements (duplicates are equal copies) must not pull the selection onto each other.
    std::optional<IndexSet> selection;
    if (document.selectedElementIndexSet) {
        IndexSet remapped;
        for (const auto index : *document.selectedElementIndexSet) {
            if (index >= 0 && index < static_cast<std::int64_t>(results.size())
                && newPosition[static_cast<std::size_t>(index)] >= 0) {
                remapped.insert(newPosition[static_cast<std::size_t>(index)]);
            }
        }
        if (!remapped.empty()) {
            selection = std::move(remapped);
        }
    }
    Document result = replacingSelectedDrawing(document, committingElements(*drawing, std::move(next)));
    result.selectedElementIndexSet = std::move(selection);
    result.selectedNodeAddresses = std::nullopt;
    return result;
}

std::optional<Document> ungroupingSelectedElements(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    const auto& selection = document.selectedElementIndexSet;
    if (!drawing || elementsOf(*drawing).empty() || !selection || selection->empty()) {
        return std::nullopt;
    }
    auto ungrouped = ungroupingElements(*drawing, *selection);
    if (!ungrouped) {
        return std::nullopt;
    }
    Document result = replacingSelectedDrawing(document, std::move(ungrouped->first));
    result.selectedElementIndexSet = std::move(ungrouped->second);
    result.selectedNodeAddresses = std::nullopt;
    return result;
}

} // namespace drawing
