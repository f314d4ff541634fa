#pragma once

#include <Common/ReactiveStore.hpp>
#include <Model/LayerToolDocuments.hpp>

#include <platform/geometry/EdgeInsets.hpp>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <any>
#include <optional>

namespace composer_tools {

// Crop insets hold the normalised positions (0...1) of the crop's edges in the layer's picture: top and bottom
// from the top, left and right from the left. None is no crop; (0, 0, 1, 1) is the whole picture.
using CropInsets = platform::geometry::EdgeInsets;

inline constexpr CropInsets fullCrop { 0, 0, 1, 1 };

struct CropState {
    model::CropDocument document { false };
    std::optional<CropInsets> insets;

    friend bool operator==(const CropState&, const CropState&) = default;
};

struct CropModel {
    using UndoableModel = CropState;

    CropState state;
    // A CropStrokeScratchState while the frame is dragged.
    std::any scratch;

    [[nodiscard]] bool hasScratch() const { return scratch.has_value(); }
    [[nodiscard]] UndoableModel undoableModel() const { return state; }
    void setUndoableModel(const UndoableModel& undoable) { state = undoable; }
};

class CropAction {
public:
    enum class Kind { initState, undo, constrained, insets };

    constexpr CropAction(Kind kind) // NOLINT(google-explicit-constructor): actions read as their kind
        : kind_(kind)
    {
    }
    [[nodiscard]] constexpr Kind kind() const { return kind_; }
    [[nodiscard]] constexpr bool isUndo() const { return kind_ == Kind::undo; }
    friend constexpr bool operator==(CropAction, CropAction) = default;

private:
    Kind kind_;
};

// Edge sets of a drag: a corner's two edges, or all four for a move of the whole frame.
enum CropEdge : int { cropTop = 1, cropLeft = 2, cropBottom = 4, cropRight = 8, cropAllEdges = 15 };

// A drag of the frame: which edges follow the pointer, and the crop and point (both in the transformed picture)
// it is measured from.
struct CropStrokeScratchState {
    int edges = cropAllEdges;
    CropInsets refCropInsets;
    QPointF refImagePoint;
};

using CropStore = common::ReactiveStore<CropModel, CropAction>;
using CropStoreState = CropStore::State;
using CropMutation = CropStore::Mutation;

inline constexpr double cropCornerGrabRadiusSquared = 784;

// The layer's frame, its own transform and the factors that give a frame the canvas's aspect in the transformed
// picture: w = h * fw, h = w * fh.
struct CropGeometry {
    QRectF bounds;
    QTransform transform;
    double fw = 1;
    double fh = 1;

    // Both factors are 1 for a layer without a usable frame, so that nothing divides by zero.
    static CropGeometry make(const QRectF& bounds, const QTransform& transform, const QSizeF& canvasSize);

    // The crop over the frame after the layer's transform; no crop is the whole picture.
    [[nodiscard]] CropInsets transformedCrop(const std::optional<CropInsets>& insets) const;
    // Back over the untransformed frame; exactly the whole picture is no crop.
    [[nodiscard]] std::optional<CropInsets> untransformedCrop(const CropInsets& transformed) const;
};

// The first state: the layer's crop, Constrain from its tool document (off without one).
CropState initialCropState(const std::optional<CropInsets>& insets, const std::optional<model::CropDocument>& document);

// `viewToTransformedImage` is none once the canvas is gone; the points are in the canvas overlay.
CropMutation cropStrokeBeganReducer(
    std::optional<QTransform> viewToTransformedImage, QPointF viewPoint, const CropGeometry& geometry);
CropMutation cropStrokeChangedReducer(
    std::optional<QTransform> viewToTransformedImage, QPointF viewPoint, const CropGeometry& geometry);
CropMutation cropStrokeEndedReducer(bool canvasAlive);
CropMutation cropConstrainReducer(bool isConstrained, const CropGeometry& geometry);
CropMutation cropResetReducer();

// The drag of a frame from its reference by (dx, dy), with Constrain applied to corners (all transformed).
CropInsets draggedCrop(
    const CropStrokeScratchState& scratch, double dx, double dy, bool isConstrained, const CropGeometry& geometry);
// The frame given the canvas's aspect about its centre (transformed).
CropInsets constrainedCrop(const CropInsets& transformed, const CropGeometry& geometry);

} // namespace composer_tools
