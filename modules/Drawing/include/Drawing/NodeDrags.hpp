#pragma once

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingTool.hpp"
#include "Drawing/ImpactFeedbackGenerator.hpp"

#include <Graphics/Segment.hpp>

#include <memory>
#include <optional>

// The node modify tool's drags of curve geometry: a handle of a selected node, which keeps a smooth node smooth
// and snaps a corner's handle into line with a light impact; and a point of a segment, whose two inner control
// points are reshaped so that the grabbed curve point follows the finger exactly. Geometry is in canvas
// coordinates; every update starts again from the values of the drag's start.
namespace drawing {

struct DragHandleToolState : DrawingScratchState {
    // Nothing when the node lacks that handle.
    [[nodiscard]] static std::optional<DragHandleToolState> make(const model::Node& node,
        graphics::NodeHandleType handleType, const NodeAddress& nodeAddress, const Document& document,
        const common::CanvasTransformProvider& provider, const QPointF& viewPoint);

    // Shared by every copy of the state and released with the last.
    std::shared_ptr<ImpactFeedbackGenerator> _feedbackGenerator;
    NodeAddress _nodeAddress;
    graphics::NodeHandleType _handleType = graphics::NodeHandleType::outHandle;
    // Whether the node was smooth when the drag began.
    bool _startIsLocked = false;
    // The node's other handle when the drag began.
    std::optional<graphics::Point> _oppositeHandle;
    QTransform _viewToCanvasTransform;
    // The handle's view position minus the touch point, at the start.
    QPointF _touchOffset;
    QPointF _prevViewPoint;
    // Whether the latest update snapped the handle.
    bool _isAtDetent = false;
    DrawingAction stateAction = DrawingAction::selectedElementsModified;
    Document document;
    Document originalDocument;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return originalDocument; }

    // The handle under the finger at `viewPoint`. On a node that was a corner, without the alternate mode, the
    // handle snaps within 6 view points of the line through the other handle and the node (one impact on
    // entering) and prepares the generator within 16.
    [[nodiscard]] DragHandleToolState updating(bool isAltMode, const QPointF& viewPoint) const;

private:
    explicit DragHandleToolState(const Document& document)
        : document(document)
        , originalDocument(document)
    {
    }
};

struct DragSegmentToolState : DrawingScratchState {
    // `t` lies strictly between 0.01 and 0.99; `nearestPoint` is the curve point at t, canvas coordinates.
    DragSegmentToolState(const Document& document, const common::CanvasTransformProvider& provider,
        const graphics::Segment& segment, graphics::Address segmentAddress, const QPointF& viewPoint, double t,
        const QPointF& nearestPoint);

    graphics::Address _segmentAddress;
    QTransform _viewToCanvasTransform;
    QPointF _touchOffset;
    graphics::Point _pt0;
    graphics::Point _pt1;
    graphics::Point _pt2;
    graphics::Point _pt3;
    double _t1 = 0;
    double _t2 = 0;
    double _t3 = 0;
    double _s1 = 0;
    double _s2 = 0;
    double _s3 = 0;
    // The share of the second control point in an update: a cubic ease of t.
    double _w = 0;
    double _v = 0;
    DrawingAction stateAction = DrawingAction::selectedElementsModified;
    Document document;
    Document originalDocument;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return originalDocument; }

    // The segment reshaped through the finger's point; the state as it was when the address no longer resolves
    // or the element refuses the segment.
    [[nodiscard]] DragSegmentToolState updating(const QPointF& viewPoint) const;
};

} // namespace drawing
