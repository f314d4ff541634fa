#pragma once

#include <Model/DrawingSequenceDocument.hpp>

#include <Graphics/DrawingElement.hpp>

#include <QImage>
#include <QTransform>
#include <QUuid>
#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace drawing {

// What an update of the drawing view redraws: every layer, only the selection's layer, or nothing (emptied).
enum class DrawingViewUpdateMode { all = 0, selection = 1, clear = 2 };

// A contiguous run of a frame's elements, end excluded.
struct ElementSpan {
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const ElementSpan&, const ElementSpan&) = default;
};

// How the selected frame splits over the three layers: below the selection, from its lowest to its highest
// element (everything when nothing is selected), above it. Selected indexes past the last element are clamped to
// it; without a selected frame every layer is empty.
struct DrawingLayerSpans {
    std::optional<ElementSpan> below;
    std::optional<ElementSpan> selection;
    std::optional<ElementSpan> above;

    friend bool operator==(const DrawingLayerSpans&, const DrawingLayerSpans&) = default;
};
[[nodiscard]] DrawingLayerSpans drawingLayerSpans(const model::DrawingSequenceDocument& document);

// The selected frame of the drawing editor, drawn with the raster engine over three stacked layers, so that
// changing the selected elements redraws only the middle one. Layers are drawn at one pixel per point and only
// inside update(); a resize keeps their pictures until the next update. It takes no input.
class DrawingView final : public QWidget {
    Q_OBJECT

public:
    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

    // Redraws the layers the mode names before it returns.
    void update(const model::DrawingSequenceDocument& document, DrawingViewUpdateMode mode,
        const QTransform& canvasToViewTransform);

    // A layer's picture as last drawn (null when it was never drawn at this size); index 0 is the bottom one.
    [[nodiscard]] const QImage& layerImage(std::size_t index) const { return layers_.at(index).image; }
    [[nodiscard]] bool layerHasRenderer(std::size_t index) const { return layers_.at(index).elements != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What a layer's picture shows: a drawing's version names its elements (every edit issues a new one).
    struct Content {
        QUuid drawingId;
        std::int32_t version = 0;
        bool isLoaded = false;
        ElementSpan span;
        QTransform transform;

        friend bool operator==(const Content&, const Content&) = default;
    };

    struct Layer {
        // Kept alive with the span the layer covers.
        std::shared_ptr<const std::vector<graphics::DrawingElementPointer>> elements;
        ElementSpan span;
        QTransform canvasToViewTransform;
        QImage image;
        // What the picture shows; none when it shows nothing.
        std::optional<Content> content;
    };

    // Redraws the layer unless its picture already shows `content`.
    void display(Layer& layer, std::optional<Content> content);

    std::array<Layer, 3> layers_;
};

} // namespace drawing
