#include "Drawing/DrawingView.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingElements.hpp"

#include <QPainter>

#include <algorithm>
#include <span>

namespace drawing {

namespace {

// The lowest and highest selected index within the element list, or nothing without a selection.
std::optional<std::pair<std::size_t, std::size_t>> selectionRange(
    const model::DrawingSequenceDocument& document, std::size_t count)
{
    const auto& selection = document.selectedElementIndexSet;
    if (!selection || selection->empty() || count == 0) {
        return std::nullopt;
    }
    const auto clamp = [count](std::int64_t index) {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(count) - 1));
    };
    return std::pair(clamp(*selection->begin()), clamp(*selection->rbegin()));
}

} // namespace

DrawingLayerSpans drawingLayerSpans(const model::DrawingSequenceDocument& document)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return {};
    }
    const std::size_t count = elementsOf(*drawing).size();
    const auto range = selectionRange(document, count);
    if (!range) {
        return { std::nullopt, ElementSpan { 0, count }, std::nullopt };
    }
    const auto [low, high] = *range;
    DrawingLayerSpans spans;
    if (low >= 1) {
        spans.below = ElementSpan { 0, low };
    }
    spans.selection = ElementSpan { low, high + 1 };
    if (high + 1 < count) {
        spans.above = ElementSpan { high + 1, count };
    }
    return spans;
}

DrawingView::DrawingView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

DrawingView::~DrawingView() = default;

void DrawingView::update(const model::DrawingSequenceDocument& document, DrawingViewUpdateMode mode,
    const QTransform& canvasToViewTransform)
{
    switch (mode) {
    case DrawingViewUpdateMode::all: {
        const auto spans = drawingLayerSpans(document);
        const auto* drawing = selectedDrawing(document);
        std::shared_ptr<const std::vector<graphics::DrawingElementPointer>> elements;
        const std::array<std::optional<ElementSpan>, 3> perLayer { spans.below, spans.selection, spans.above };
        for (std::size_t index = 0; index < layers_.size(); ++index) {
            Layer& layer = layers_[index];
            std::optional<Content> content;
            if (drawing && perLayer[index]) {
                content = Content { drawing->id, drawing->version, drawing->elements.has_value(), *perLayer[index],
                    canvasToViewTransform };
                if (!elements && content != layer.content) {
                    elements = std::make_shared<const std::vector<graphics::DrawingElementPointer>>(
                        drawingElements(*drawing));
                }
            }
            layer.span = perLayer[index].value_or(ElementSpan {});
            layer.canvasToViewTransform = canvasToViewTransform;
            if (content != layer.content || !content) {
                layer.elements = content ? elements : nullptr;
            }
            display(layer, content);
        }
        break;
    }
    case DrawingViewUpdateMode::selection: {
        const auto* drawing = selectedDrawing(document);
        if (!drawing) {
            return;
        }
        const auto range = selectionRange(document, elementsOf(*drawing).size());
        if (!range) {
            return;
        }
        Layer& middle = layers_[1];
        const ElementSpan span { range->first, range->second + 1 };
        const Content content { drawing->id, drawing->version, drawing->elements.has_value(), span,
            canvasToViewTransform };
        if (content != middle.content) {
            middle.elements
                = std::make_shared<const std::vector<graphics::DrawingElementPointer>>(drawingElements(*drawing));
        }
        middle.span = span;
        middle.canvasToViewTransform = canvasToViewTransform;
        display(middle, content);
        break;
    }
    case DrawingViewUpdateMode::clear:
        for (Layer& layer : layers_) {
            layer.elements = nullptr;
            display(layer, std::nullopt);
        }
        break;
    }
    QWidget::update();
}

void DrawingView::display(Layer& layer, std::optional<Content> content)
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (layer.image.size() == size && content == layer.content) {
        return;
    }
    layer.content = content;
    if (layer.image.size() != size) {
        layer.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    layer.image.fill(Qt::transparent);
    if (!layer.elements || layer.span.end <= layer.span.start) {
        return;
    }
    QPainter painter(&layer.image);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::span<const graphics::DrawingElementPointer> all(*layer.elements);
    const std::size_t end = std::min(layer.span.end, all.size());
    const std::size_t start = std::min(layer.span.start, end);
    drawDrawingElementSlice(painter, layer.canvasToViewTransform, all.subspan(start, end - start));
}

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const Layer& layer : layers_) {
        if (!layer.image.isNull()) {
            painter.drawImage(QPoint(0, 0), layer.image);
        }
    }
}

} // namespace drawing
