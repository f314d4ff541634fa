#include <ComposerTools/CanvasTransforms.hpp>

#include <Common/Constants.hpp>
#include <Worker/ElementGeometry.hpp>

#include <algorithm>
#include <cmath>

namespace composer_tools {

namespace {

bool hasExtent(const QRectF& rect)
{
    return rect.width() > 0 && rect.height() > 0 && std::isfinite(rect.width()) && std::isfinite(rect.height());
}

// The box of the element's bounds under the layer's motion at tick 0.
QRectF boxAtStart(const model::ComposedElement& layer)
{
    const auto bounds = worker::elementBounds(layer.element);
    if (!bounds || !layer.renderingModel) {
        return {};
    }
    const auto transformAndOpacity = layer.renderingModel->transformAndOpacity(0);
    return transformAndOpacity ? transformAndOpacity->first.mapRect(*bounds) : QRectF();
}

} // namespace

QTransform canvasToImageTransform(const model::ComposedElement& composedElement)
{
    const auto bounds = worker::elementBounds(composedElement.element);
    if (!bounds) {
        return {};
    }
    const QRectF box = worker::elementTransform(composedElement.element).mapRect(*bounds);
    if (!hasExtent(box)) {
        return {};
    }
    return QTransform::fromTranslate(-box.left(), -box.top()) * QTransform::fromScale(1 / box.width(), 1 / box.height());
}

CanvasTransforms computeCanvasTransforms(const ControllerDocument& document, const QSizeF& viewSize,
    bool isMirrored, const QTransform& canvasToImage)
{
    CanvasTransforms result;
    const double width = viewSize.width();
    const double height = viewSize.height();
    const QPointF middle(width / 2, height / 2);
    const double margin = common::Constants::standardMargin;

    const QRectF box = boxAtStart(document.composedElement);
    if (hasExtent(box)) {
        result.renderScale = std::min((width - 2 * margin) / box.width(), (height - 2 * margin) / box.height());
    }
    const double scale = document.viewScale * result.renderScale;
    const double sigma = isMirrored ? -1 : 1;
    const QPointF center = document.viewCenter;

    // Qt composes left to right: first the translation by -c, then the scale, then the move to the middle.
    result.canvasToViewTransform = QTransform::fromTranslate(-center.x(), -center.y())
        * QTransform::fromScale(sigma * scale, scale) * QTransform::fromTranslate(middle.x(), middle.y());
    bool invertible = false;
    result.viewToCanvasTransform = result.canvasToViewTransform.inverted(&invertible);
    if (width > 0 && height > 0) {
        const QTransform viewToRenderer
            = QTransform::fromScale(2 / width, -2 / height) * QTransform::fromTranslate(-1, 1);
        result.canvasToViewToRendererTransform = result.canvasToViewTransform * viewToRenderer;
    }
    result.viewToTransformedImageTransform = result.viewToCanvasTransform * canvasToImage;
    bool elementInvertible = false;
    const QTransform elementInverse
        = worker::elementTransform(document.composedElement.element).inverted(&elementInvertible);
    result.viewToUntransformedImageTransform = result.viewToTransformedImageTransform
        * QTransform::fromTranslate(-0.5, -0.5) * elementInverse * QTransform::fromTranslate(0.5, 0.5);
    return result;
}

} // namespace composer_tools
