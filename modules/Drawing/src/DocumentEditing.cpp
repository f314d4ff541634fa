#include "Drawing/DocumentEditing.hpp"

#include <Graphics/DrawingElement.hpp>

#include <Common/CollectionArrayEditing.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <algorithm>

namespace drawing {

namespace {

std::int64_t countOf(const Elements& elements)
{
    return static_cast<std::int64_t>(elements.size());
}

// The selection when it holds at least one index.
const IndexSet* nonEmptySelection(const Document& document)
{
    const auto& selection = document.selectedElementIndexSet;
    return selection && !selection->empty() ? &*selection : nullptr;
}

IndexSet range(std::int64_t from, std::int64_t to)
{
    IndexSet result;
    for (auto i = from; i < to; ++i) {
        result.insert(i);
    }
    return result;
}

Document withSelections(Document document, std::optional<IndexSet> elements)
{
    document.selectedElementIndexSet = std::move(elements);
    document.selectedNodeAddresses = std::nullopt;
    return document;
}

// Applies an edit of the selected drawing that needs a non-empty selection and keeps the selection it returns.
template <typename Edit> std::optional<Document> editingSelection(const Document& document, Edit edit)
{
    const auto* drawing = selectedDrawing(document);
    const auto* selection = nonEmptySelection(document);
    if (!drawing || !selection) {
        return std::nullopt;
    }
    auto edited = edit(*drawing, *selection);
    if (!edited) {
        return std::nullopt;
    }
    auto& [next, nextSelection] = *edited;
    return withSelections(replacingSelectedDrawing(document, std::move(next)), std::move(nextSelection));
}

// The arrange targets need a selected drawing with elements and a non-empty selection.
template <typename Targets> std::optional<Document> arranging(const Document& document, Targets targets)
{
    const auto* drawing = selectedDrawing(document);
    const auto* selection = nonEmptySelection(document);
    if (!drawing || !selection || elementsOf(*drawing).empty()) {
        return std::nullopt;
    }
    return movingSelectedElements(document, *selection, targets(countOf(elementsOf(*drawing)), *selection));
}

} // namespace

const model::Drawing* selectedDrawing(const Document& document)
{
    const auto& drawings = document.drawingSequence.drawings;
    const auto index = document.selectedDrawingIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(drawings.size())) {
        return nullptr;
    }
    return &drawings[static_cast<std::size_t>(index)];
}

bool isSelectedDrawingUnloaded(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    return drawing && !drawing->elements;
}

const Elements& elementsOf(const model::Drawing& drawing)
{
    static const Elements empty;
    return drawing.elements ? *drawing.elements : empty;
}

std::optional<Elements> selectedElements(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || !document.selectedElementIndexSet) {
        return std::nullopt;
    }
    const auto& elements = elementsOf(*drawing);
    Elements result;
    for (const auto index : *document.selectedElementIndexSet) {
        if (index >= 0 && index < countOf(elements)) {
            result.push_back(elements[static_cast<std::size_t>(index)]);
        }
    }
    return result;
}

Document replacingSelectedDrawing(const Document& document, model::Drawing drawing)
{
    // In the copy itself: copying the drawings a second time costs every element once more on each move of a drag.
    Document next = document;
    next.drawingSequence.drawings.at(static_cast<std::size_t>(document.selectedDrawingIndex)) = std::move(drawing);
    return next;
}

std::optional<model::DrawingSequence> removingDrawing(const model::DrawingSequence& sequence, std::int64_t index)
{
    const auto count = static_cast<std::int64_t>(sequence.drawings.size());
    if (count < 2 || index < 0 || index >= count) {
        return std::nullopt;
    }
    auto next = sequence;
    next.drawings.erase(next.drawings.begin() + static_cast<std::ptrdiff_t>(index));
    return next;
}

std::optional<Document> deletingDrawing(const Document& document, std::int64_t index)
{
    auto sequence = removingDrawing(document.drawingSequence, index);
    if (!sequence) {
        return std::nullopt;
    }
    const auto selected = document.selectedDrawingIndex;
    const auto remaining = static_cast<std::int64_t>(sequence->drawings.size());
    Document next = document;
    next.drawingSequence = std::move(*sequence);
    next.selectedDrawingIndex
        = std::min(std::max(selected > index ? selected - 1 : selected, std::int64_t { 0 }), remaining - 1);
    if (index == selected) {
        next = withSelections(std::move(next), std::nullopt);
    }
    return next;
}

std::optional<Document> insertingDrawing(const Document& document, const model::Drawing& drawing, std::int64_t index)
{
    const auto& drawings = document.drawingSequence.drawings;
    if (index < 0 || index > static_cast<std::int64_t>(drawings.size())) {
        return std::nullopt;
    }
    Document next = document;
    next.drawingSequence.drawings.insert(
        next.drawingSequence.drawings.begin() + static_cast<std::ptrdiff_t>(index), drawing);
    next.selectedDrawingIndex = index;
    return withSelections(std::move(next), std::nullopt);
}

Document selectingDrawing(const Document& document, std::int64_t index)
{
    const auto count = static_cast<std::int64_t>(document.drawingSequence.drawings.size());
    if (index < 0 || index >= count || index == document.selectedDrawingIndex) {
        return document;
    }
    Document next = document;
    next.selectedDrawingIndex = index;
    return withSelections(std::move(next), std::nullopt);
}

Document addingElementToSelectedDrawing(const Document& document, const model::DrawingElementWrapper& element)
{
    return addingElementsToSelectedDrawing(document, { element });
}

Document addingElementsToSelectedDrawing(const Document& document, const Elements& elements)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || !drawing->elements) {
        return document;
    }
    const auto oldCount = countOf(*drawing->elements);
    auto next = appendingElements(*drawing, elements);
    return withSelections(
        replacingSelectedDrawing(document, std::move(*next)), range(oldCount, oldCount + countOf(elements)));
}

Document settingSelectedDrawingElements(const Document& document, Elements elements)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || !drawing->elements) {
        return document;
    }
    return replacingSelectedDrawing(document, committingElements(*drawing, std::move(elements)));
}

std::optional<Document> deletingSelectedElements(const Document& document)
{
    return editingSelection(document, [](const model::Drawing& drawing, const IndexSet& selection) {
        auto removed = removingElements(drawing, selection);
        return removed ? std::optional(std::pair { std::move(*removed), std::optional<IndexSet>() }) : std::nullopt;
    });
}

std::optional<Document> duplicatingSelectedElements(const Document& document)
{
    return editingSelection(document, [](const model::Drawing& drawing, const IndexSet& selection) {
        return duplicatingElements(drawing, selection);
    });
}

std::optional<Document> groupingSelectedElements(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || elementsOf(*drawing).empty() || !document.selectedElementIndexSet
        || document.selectedElementIndexSet->size() < 2) {
        return std::nullopt;
    }
    return editingSelection(document, [](const model::Drawing& drawing, const IndexSet& selection) {
        auto grouped = groupingElements(drawing, selection);
        return grouped ? std::optional(std::pair { std::move(grouped->first), IndexSet { grouped->second } })
                       : std::nullopt;
    });
}

std::optional<Document> flippingSelectedElements(const Document& document, bool horizontally)
{
    return editingSelection(document, [horizontally](const model::Drawing& drawing, const IndexSet& selection) {
        auto next = flippingElements(drawing, selection, horizontally);
        return next ? std::optional(std::pair { std::move(*next), selection }) : std::nullopt;
    });
}

std::optional<Document> selectingAllElements(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || elementsOf(*drawing).empty()) {
        return std::nullopt;
    }
    auto all = range(0, countOf(elementsOf(*drawing)));
    if (document.selectedElementIndexSet == all) {
        return std::nullopt;
    }
    return withSelections(document, std::move(all));
}

std::optional<Document> deselectingElements(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || elementsOf(*drawing).empty() || !document.selectedElementIndexSet) {
        return std::nullopt;
    }
    return withSelections(document, std::nullopt);
}

std::optional<Document> bringingSelectedElementsToFront(const Document& document)
{
    return arranging(document, [](std::int64_t n, const IndexSet& selection) {
        return range(n - static_cast<std::int64_t>(selection.size()), n);
    });
}

std::optional<Document> sendingSelectedElementsToBack(const Document& document)
{
    return arranging(document,
        [](std::int64_t, const IndexSet& selection) { return range(0, static_cast<std::int64_t>(selection.size())); });
}

std::optional<Document> bringingSelectedElementsForward(const Document& document)
{
    return arranging(document, [](std::int64_t n, const IndexSet& selection) {
        IndexSet targets;
        auto previous = n;
        for (auto s = selection.rbegin(); s != selection.rend(); ++s) {
            previous = std::min(previous - 1, *s + 1);
            targets.insert(previous);
        }
        return targets;
    });
}

std::optional<Document> sendingSelectedElementsBackward(const Document& document)
{
    return arranging(document, [](std::int64_t, const IndexSet& selection) {
        IndexSet targets;
        std::int64_t previous = -1;
        for (const auto s : selection) {
            previous = std::max(previous + 1, s - 1);
            targets.insert(previous);
        }
        return targets;
    });
}

std::optional<Document> movingSelectedElements(const Document& document, const IndexSet& from, const IndexSet& to)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return std::nullopt;
    }
    auto moved = movingElements(*drawing, from, to);
    if (!moved) {
        return std::nullopt;
    }
    return withSelections(replacingSelectedDrawing(document, std::move(*moved)), to);
}

Document settingFillColorFromSelection(const Document& document)
{
    const auto* drawing = selectedDrawing(document);
    const auto* selection = nonEmptySelection(document);
    if (!drawing || !selection) {
        return document;
    }
    const auto& elements = elementsOf(*drawing);
    const auto top = *selection->rbegin();
    if (top < 0 || top >= countOf(elements)) {
        return document;
    }
    const auto shapes = graphics::drawingElement(elements[static_cast<std::size_t>(top)])->shapes();
    if (shapes.empty()) {
        return document;
    }
    Document next = document;
    next.fillColor = shapes.back().color;
    return next;
}

bool isSelectableNodeAddress(
    const NodeAddress& address, const Elements& elements, const std::optional<IndexSet>& selection)
{
    const Elements* level = &elements;
    for (std::size_t depth = 0; depth < address.size(); ++depth) {
        const auto index = address[depth];
        if (index < 0 || index >= countOf(*level) || (depth == 0 && !(selection && selection->contains(index)))) {
            return false;
        }
        const auto& element = (*level)[static_cast<std::size_t>(index)];
        if (const auto* symbol = element.symbol()) {
            level = &symbol->elements;
            continue;
        }
        const auto& paths = element.shape()->paths;
        if (address.size() - depth != 3) {
            return false;
        }
        const auto path = address[depth + 1];
        const auto node = address[depth + 2];
        return path >= 0 && path < static_cast<std::int64_t>(paths.size()) && node >= 0
            && node < static_cast<std::int64_t>(paths[static_cast<std::size_t>(path)].nodes.size());
    }
    return false;
}

Document settingSelectedNodeAddresses(
    const Document& document, const std::optional<std::vector<NodeAddress>>& addresses)
{
    if (!addresses) {
        Document next = document;
        next.selectedNodeAddresses = std::nullopt;
        return next;
    }
    const auto* drawing = selectedDrawing(document);
    if (!drawing || !document.selectedElementIndexSet) {
        return document;
    }
    const auto& elements = elementsOf(*drawing);
    for (const auto& address : *addresses) {
        if (!isSelectableNodeAddress(address, elements, document.selectedElementIndexSet)) {
            return document;
        }
    }
    Document next = document;
    next.selectedNodeAddresses = addresses;
    return next;
}

Document movingNodeHandle(const Document& document, const NodeAddress& address, graphics::NodeHandleType handleType,
    const std::optional<graphics::Point>& oppositeHandle, const graphics::Point& to)
{
    const auto& selectedNodes = document.selectedNodeAddresses;
    if (!selectedNodes || std::find(selectedNodes->begin(), selectedNodes->end(), address) == selectedNodes->end()) {
        return document;
    }
    const auto* drawing = selectedDrawing(document);
    if (!drawing || address.empty()) {
        return document;
    }
    const auto& elements = elementsOf(*drawing);
    const auto index = address.front();
    if (index < 0 || index >= countOf(elements)) {
        return document;
    }
    const graphics::Address rest(address.begin() + 1, address.end());
    const auto moved = graphics::drawingElement(elements[static_cast<std::size_t>(index)])
                           ->settingHandle(rest, handleType, oppositeHandle, to);
    if (!moved) {
        return document;
    }
    return replacingSelectedDrawing(document,
        committingElements(
            *drawing, common::replacingElement(elements, static_cast<std::size_t>(index), moved->elementWrapper())));
}

} // namespace drawing
