#include "Drawing/DrawingElementPasteboard.hpp"

#include <Graphics/DrawingElementSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/ui/NamedPasteboard.hpp>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

QString pasteboardName()
{
    return QString::fromLatin1(drawingSelectToolPasteboardName);
}

QString elementsType()
{
    return QString::fromLatin1(drawingElementsPasteboardType);
}

bool isFinite(const model::FloatPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isFinite(const std::optional<model::FloatPoint>& handle)
{
    return !handle || isFinite(*handle);
}

// Pasted elements go straight into the drawing: a point that is not a number would poison every bound and hit
// test of the drawing it lands in.
bool hasOnlyFinitePointsIn(const model::DrawingElementWrapper& element)
{
    if (const auto* symbol = element.symbol()) {
        return std::all_of(symbol->elements.begin(), symbol->elements.end(),
            [](const auto& member) { return hasOnlyFinitePointsIn(member); });
    }
    const auto& paths = element.shape()->paths;
    return std::all_of(paths.begin(), paths.end(), [](const model::Path& path) {
        return std::all_of(path.nodes.begin(), path.nodes.end(), [](const model::Node& node) {
            return isFinite(node.point) && isFinite(node.inHandle) && isFinite(node.outHandle);
        });
    });
}

} // namespace

bool copySelectedElementsToPasteboard(const Document& document)
{
    const auto elements = selectedElements(document);
    if (!elements || elements->empty()) {
        return false;
    }
    QByteArray archive;
    try {
        archive = graphics::DrawingElementSerializer::archivedElements(*elements);
    } catch (const platform::archive::ArchiveException&) {
        return false;
    }
    const auto board = platform::ui::namedPasteboard(pasteboardName(), true);
    if (!board) {
        return false;
    }
    board->setData(elementsType(), archive);
    return true;
}

std::optional<Elements> readDrawingElementsFromPasteboard()
{
    const auto board = platform::ui::namedPasteboard(pasteboardName(), false);
    if (!board) {
        return std::nullopt;
    }
    const auto data = board->data(elementsType());
    if (!data) {
        return std::nullopt;
    }
    std::optional<Elements> elements;
    try {
        elements = graphics::DrawingElementSerializer::unarchivedElements(*data);
    } catch (const platform::archive::ArchiveException&) {
        return std::nullopt;
    }
    if (!elements || !hasOnlyFinitePoints(*elements)) {
        return std::nullopt;
    }
    return elements;
}

bool hasOnlyFinitePoints(const Elements& elements)
{
    return std::all_of(elements.begin(), elements.end(),
        [](const model::DrawingElementWrapper& element) { return hasOnlyFinitePointsIn(element); });
}

bool hasDrawingElementsOnPasteboard()
{
    const auto board = platform::ui::namedPasteboard(pasteboardName(), false);
    return board && board->contains(elementsType());
}

} // namespace drawing
