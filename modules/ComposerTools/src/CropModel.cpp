#include <ComposerTools/CropModel.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace composer_tools {

namespace {

bool usableFactor(double value)
{
    return std::isfinite(value) && value > 0;
}

CropInsets normalised(const QRectF& rect, const QRectF& over)
{
    return { (rect.top() - over.top()) / over.height(), (rect.left() - over.left()) / over.width(),
        (rect.bottom() - over.top()) / over.height(), (rect.right() - over.left()) / over.width() };
}

QRectF denormalised(const CropInsets& insets, const QRectF& over)
{
    return { over.left() + insets.left * over.width(), over.top() + insets.top * over.height(),
        (insets.right - insets.left) * over.width(), (insets.bottom - insets.top) * over.height() };
}

bool hasArea(const QRectF& rect)
{
    return std::isfinite(rect.width()) && std::isfinite(rect.height()) && rect.width() > 0 && rect.height() > 0;
}

CropStoreState withInsets(CropModel model, std::optional<CropInsets> insets, std::any scratch)
{
    model.state.insets = insets;
    model.scratch = std::move(scratch);
    return { std::move(model), CropAction::Kind::insets };
}

// The corner nearest to the touch in view space, first in the order top-left, top-right, bottom-right,
// bottom-left on ties, if it is within the grab radius; otherwise the whole frame.
int grabbedEdges(const CropInsets& crop, const QTransform& viewToTransformedImage, QPointF viewPoint)
{
    const QTransform imageToView = viewToTransformedImage.inverted();
    const QPointF topLeft = imageToView.map(QPointF(crop.left, crop.top));
    const QPointF bottomRight = imageToView.map(QPointF(crop.right, crop.bottom));
    const std::pair<QPointF, int> corners[] = {
        { topLeft, cropTop | cropLeft },
        { QPointF(bottomRight.x(), topLeft.y()), cropTop | cropRight },
        { bottomRight, cropBottom | cropRight },
        { QPointF(topLeft.x(), bottomRight.y()), cropBottom | cropLeft },
    };
    double nearest = 0;
    int edges = cropAllEdges;
    bool first = true;
    for (const auto& [corner, cornerEdges] : corners) {
        const QPointF d = corner - viewPoint;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (first || distance < nearest) {
            nearest = distance;
            edges = cornerEdges;
            first = false;
        }
    }
    return nearest <= cropCornerGrabRadiusSquared ? edges : cropAllEdges;
}

} // namespace

CropGeometry CropGeometry::make(const QRectF& bounds, const QTransform& transform, const QSizeF& canvasSize)
{
    CropGeometry geometry { bounds, transform, 1, 1 };
    const QRectF transformed = transform.mapRect(bounds);
    const double fw = (transformed.height() * canvasSize.width()) / (transformed.width() * canvasSize.height());
    const double fh = (transformed.width() * canvasSize.height()) / (transformed.height() * canvasSize.width());
    if (usableFactor(fw) && usableFactor(fh)) {
        geometry.fw = fw;
        geometry.fh = fh;
    }
    return geometry;
}

CropInsets CropGeometry::transformedCrop(const std::optional<CropInsets>& insets) const
{
    if (!insets) {
        return fullCrop;
    }
    const QRectF transformedBounds = transform.mapRect(bounds);
    if (transform.isIdentity() || !hasArea(bounds) || !hasArea(transformedBounds)) {
        return *insets;
    }
    return normalised(transform.mapRect(denormalised(*insets, bounds)), transformedBounds);
}

std::optional<CropInsets> CropGeometry::untransformedCrop(const CropInsets& transformed) const
{
    if (transformed == fullCrop) {
        return std::nullopt;
    }
    const QRectF transformedBounds = transform.mapRect(bounds);
    if (transform.isIdentity() || !hasArea(bounds) || !hasArea(transformedBounds) || !transform.isInvertible()) {
        return transformed;
    }
    return normalised(transform.inverted().mapRect(denormalised(transformed, transformedBounds)), bounds);
}

CropState initialCropState(const std::optional<CropInsets>& insets, const std::optional<model::CropDocument>& document)
{
    return { document.value_or(model::CropDocument { false }), insets };
}

CropInsets constrainedCrop(const CropInsets& crop, const CropGeometry& geometry)
{
    const double height = crop.bottom - crop.top;
    const double width = crop.right - crop.left;
    CropInsets fitted = crop;
    if (height * height * geometry.fw <= width * width * geometry.fh) {
        const double centre = (crop.left + crop.right) / 2;
        fitted.left = centre - height * geometry.fw / 2;
        fitted.right = centre + height * geometry.fw / 2;
    } else {
        const double centre = (crop.top + crop.bottom) / 2;
        fitted.top = centre - width * geometry.fh / 2;
        fitted.bottom = centre + width * geometry.fh / 2;
    }
    return fitted;
}

CropInsets draggedCrop(
    const CropStrokeScratchState& scratch, double dx, double dy, bool isConstrained, const CropGeometry& geometry)
{
    const CropInsets& ref = scratch.refCropInsets;
    CropInsets crop = ref;
    if (scratch.edges == cropAllEdges) {
        crop.left = std::min(std::max(ref.left + dx, 0.0), ref.left + 1 - ref.right);
        crop.right = std::min(std::max(ref.right + dx, ref.right - ref.left), 1.0);
        crop.top = std::min(std::max(ref.top + dy, 0.0), ref.top + 1 - ref.bottom);
        crop.bottom = std::min(std::max(ref.bottom + dy, ref.bottom - ref.top), 1.0);
        return crop;
    }
    if ((scratch.edges & cropLeft) != 0) {
        crop.left = std::min(std::max(ref.left + dx, 0.0), ref.right);
    }
    if ((scratch.edges & cropRight) != 0) {
        crop.right = std::min(std::max(ref.right + dx, ref.left), 1.0);
    }
    if ((scratch.edges & cropTop) != 0) {
        crop.top = std::min(std::max(ref.top + dy, 0.0), ref.bottom);
    }
    if ((scratch.edges & cropBottom) != 0) {
        crop.bottom = std::min(std::max(ref.bottom + dy, ref.top), 1.0);
    }
    if (!isConstrained) {
        return crop;
    }
    const double fw = geometry.fw;
    const double fh = geometry.fh;
    switch (scratch.edges) {
    case cropTop | cropLeft:
        crop.left = std::max(crop.left, ref.right - (ref.bottom - crop.top) * fw);
        crop.top = std::max(crop.top, ref.bottom - (ref.right - crop.left) * fh);
        break;
    case cropTop | cropRight:
        crop.right = std::min(crop.right, ref.left + (ref.bottom - crop.top) * fw);
        crop.top = std::max(crop.top, ref.bottom - (crop.right - ref.left) * fh);
        break;
    case cropBottom | cropRight:
        crop.right = std::min(crop.right, ref.left + (crop.bottom - ref.top) * fw);
        crop.bottom = std::min(crop.bottom, ref.top + (crop.right - ref.left) * fh);
        break;
    case cropBottom | cropLeft:
        crop.left = std::max(crop.left, ref.right - (crop.bottom - ref.top) * fw);
        crop.bottom = std::min(crop.bottom, ref.top + (ref.right - crop.left) * fh);
        break;
    default:
        break;
    }
    return crop;
}

CropMutation cropStrokeBeganReducer(
    std::optional<QTransform> viewToTransformedImage, QPointF viewPoint, const CropGeometry& geometry)
{
    return [viewToTransformedImage, viewPoint, geometry](const CropModel& model) -> std::optional<CropStoreState> {
        if (!viewToTransformedImage) {
            return std::nullopt;
        }
        const CropInsets crop = geometry.transformedCrop(model.state.insets);
        CropModel next = model;
        next.scratch = CropStrokeScratchState { grabbedEdges(crop, *viewToTransformedImage, viewPoint), crop,
            viewToTransformedImage->map(viewPoint) };
        return CropStoreState { std::move(next), CropAction::Kind::insets };
    };
}

CropMutation cropStrokeChangedReducer(
    std::optional<QTransform> viewToTransformedImage, QPointF viewPoint, const CropGeometry& geometry)
{
    return [viewToTransformedImage, viewPoint, geometry](const CropModel& model) -> std::optional<CropStoreState> {
        const auto* scratch = std::any_cast<CropStrokeScratchState>(&model.scratch);
        if (!viewToTransformedImage || scratch == nullptr) {
            return std::nullopt;
        }
        const QPointF point = viewToTransformedImage->map(viewPoint);
        const CropInsets crop = draggedCrop(*scratch, point.x() - scratch->refImagePoint.x(),
            point.y() - scratch->refImagePoint.y(), model.state.document.isConstrained, geometry);
        CropStrokeScratchState nextScratch = *scratch;
        if (scratch->edges == cropAllEdges) {
            // A move goes on from where it is, so that it turns back at once after meeting a border.
            nextScratch.refCropInsets = crop;
            nextScratch.refImagePoint = point;
        }
        return withInsets(model, geometry.untransformedCrop(crop), nextScratch);
    };
}

CropMutation cropStrokeEndedReducer(bool canvasAlive)
{
    return [canvasAlive](const CropModel& model) -> std::optional<CropStoreState> {
        if (!canvasAlive) {
            return std::nullopt;
        }
        CropModel next = model;
        next.scratch.reset();
        return CropStoreState { std::move(next), CropAction::Kind::insets };
    };
}

CropMutation cropConstrainReducer(bool isConstrained, const CropGeometry& geometry)
{
    return [isConstrained, geometry](const CropModel& model) -> std::optional<CropStoreState> {
        CropModel next = model;
        next.state.document.isConstrained = isConstrained;
        if (isConstrained) {
            next.state.insets
                = geometry.untransformedCrop(constrainedCrop(geometry.transformedCrop(model.state.insets), geometry));
        }
        next.scratch.reset();
        return CropStoreState { std::move(next), CropAction::Kind::constrained };
    };
}

CropMutation cropResetReducer()
{
    return [](const CropModel&) -> std::optional<CropStoreState> {
        return CropStoreState { CropModel { CropState { model::CropDocument { false }, std::nullopt }, {} },
            CropAction::Kind::insets };
    };
}

} // namespace composer_tools
