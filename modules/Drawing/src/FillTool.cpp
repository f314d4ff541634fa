#include "Drawing/FillTool.hpp"

#include "Drawing/DocumentEditing.hpp"

#include <Graphics/FillMerging.hpp>
#include <Graphics/Segment.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <algorithm>
#include <exception>

namespace drawing {

namespace {

constexpr double emptyCanvasMargin = 20;

// A loop of a shape painted above the point, as it enters the merges.
struct ChainTriple {
    std::shared_ptr<graphics::Chain> chain;
    double signedArea;
    bool enclosesPoint;
};

// The rectangle around the drawing and the point, grown on every side.
model::Shape surroundingRectangle(const model::Drawing& drawing, const QPointF& point, const model::Color& color)
{
    // QRectF::united ignores empty rectangles, the point among them.
    QRectF box(point, QSizeF(0, 0));
    if (!drawing.bounds.isNull()) {
        box.setCoords(std::min(box.left(), drawing.bounds.left()), std::min(box.top(), drawing.bounds.top()),
            std::max(box.right(), drawing.bounds.right()), std::max(box.bottom(), drawing.bounds.bottom()));
    }
    box.adjust(-emptyCanvasMargin, -emptyCanvasMargin, emptyCanvasMargin, emptyCanvasMargin);
    model::Path path;
    path.isClosed = true;
    for (const QPointF corner : { box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft() }) {
        path.nodes.push_back({ { static_cast<float>(corner.x()), static_cast<float>(corner.y()) }, {}, {} });
    }
    return graphics::makeShape({ path }, color, model::ShapeType::normal);
}

// The chain run the other way round; nothing when it holds no segment.
std::shared_ptr<graphics::Chain> reversedChain(const graphics::Chain& chain)
{
    std::vector<graphics::Chain::Member> segments;
    chain.forEach([&](const graphics::Chain::Member& member) {
        if (const auto segment = std::dynamic_pointer_cast<graphics::Segment>(member)) {
            segments.push_back(graphics::Segment::make(segment->p3(), segment->p2(), segment->p1(), segment->p0()));
        }
    });
    std::reverse(segments.begin(), segments.end());
    return graphics::Chain::make(segments, chain.isClosed());
}

std::vector<ChainTriple> chainTriples(const std::vector<model::Shape>& shapes, const graphics::Point& point)
{
    std::vector<ChainTriple> triples;
    for (const auto& shape : shapes) {
        for (const auto& chain : graphics::info(shape)->normalizedChains()) {
            const double area = chain->signedArea();
            const auto entered = area > 0 ? chain : reversedChain(*chain);
            if (entered) {
                triples.push_back({ entered, area, entered->encloses(point) });
            }
        }
    }
    return triples;
}

// Each chain merged in turn into the shape; a merge that gives nothing or throws is skipped.
template <typename Merge>
model::Shape merging(model::Shape shape, const std::vector<ChainTriple>& triples, Merge merge,
    const model::Color& color, const graphics::Point& point)
{
    for (const auto& triple : triples) {
        try {
            if (auto merged = merge(graphics::info(shape)->normalizedChains(), { triple.chain }, color, point)) {
                shape = std::move(*merged);
            }
        } catch (const std::exception&) {
        }
    }
    return shape;
}

} // namespace

DrawingReducer fillToolTapReducer(
    const platform::ui::TapGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider)
{
    if (recognizer.state() != platform::ui::GestureState::ended) {
        return noChangeReducer();
    }
    const QPointF point = provider.viewToCanvasTransform().map(recognizer.location(recognizer.view()));
    return [point](const DrawingModel& model) { return fillModel(model, point); };
}

std::optional<DrawingState> fillModel(const DrawingModel& model, const QPointF& point)
{
    const auto& document = model.document;
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return std::nullopt;
    }
    if (!drawing->elements) {
        // Refused and reported as an attempted edit, so that the editor says why nothing changed.
        return DrawingState { DrawingModel { document, {}, std::nullopt }, DrawingAction::elementAddedOrRemoved };
    }
    const auto hit = topmostShapeContaining(*drawing, point);
    const auto above = shapesAbove(*drawing, hit ? std::optional(hit->address) : std::nullopt);
    if (!hit && above.empty()) {
        return std::nullopt;
    }
    const graphics::Point at { point.x(), point.y() };
    model::Shape element = hit ? hit->shape : surroundingRectangle(*drawing, point, document.fillColor);
    if (!above.empty()) {
        auto triples = chainTriples(above, at);
        std::vector<ChainTriple> holes;
        std::vector<ChainTriple> outlines;
        for (const auto& triple : triples) {
            if (triple.signedArea < 0 && triple.enclosesPoint) {
                holes.push_back(triple);
            } else if (triple.signedArea > 0 && !triple.enclosesPoint) {
                outlines.push_back(triple);
            }
        }
        std::stable_sort(holes.begin(), holes.end(),
            [](const ChainTriple& a, const ChainTriple& b) { return a.signedArea > b.signedArea; });
        std::stable_sort(outlines.begin(), outlines.end(),
            [](const ChainTriple& a, const ChainTriple& b) { return a.signedArea < b.signedArea; });
        element = merging(std::move(element), holes, graphics::shapeMergingChain, document.fillColor, at);
        element = merging(std::move(element), outlines, graphics::shapeMergingChainReversed, document.fillColor, at);
    }
    // The new shape always takes the fill colour, also when no merge made it anew.
    if (element.color != document.fillColor) {
        element = graphics::withColor(element, document.fillColor);
    }
    return DrawingState {
        DrawingModel { addingElementToSelectedDrawing(document, element), {}, std::nullopt },
        DrawingAction::elementAddedOrRemoved,
    };
}

} // namespace drawing
