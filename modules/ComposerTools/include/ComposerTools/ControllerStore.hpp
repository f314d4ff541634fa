#pragma once

#include <ComposerTools/ComposedElementToolRefreshType.hpp>

#include <Common/ReactiveStore.hpp>
#include <Model/ComposedElement.hpp>

#include <QPointF>

#include <any>
#include <cstdint>
#include <functional>

namespace composer_tools {

// What the element tools screen shares between its canvas, strip, toolbar and tools: the layer with every tool
// edit so far, the playhead on the layer's own time line, and the canvas's view centre and zoom.
struct ControllerDocument {
    model::ComposedElement composedElement;
    std::int64_t playheadTick = 0;
    // The canvas point shown in the middle of the canvas view.
    QPointF viewCenter;
    // Zoom relative to the size at which the layer just fits the view.
    double viewScale = 1;

    friend bool operator==(const ControllerDocument&, const ControllerDocument&) = default;
};

// The store keeps nothing for undo: the tools undo on their own stores.
struct UndoableDocumentModel {
    friend constexpr bool operator==(UndoableDocumentModel, UndoableDocumentModel) { return true; }
};

struct ControllerModel {
    using UndoableModel = UndoableDocumentModel;

    ControllerDocument document;
    // The state of a gesture under way: a pinch's PanZoomToolState, or a marker while the strip scrolls.
    std::any scratch;

    [[nodiscard]] bool hasScratch() const { return scratch.has_value(); }
    [[nodiscard]] UndoableModel undoableModel() const { return {}; }
    void setUndoableModel(const UndoableModel&) { }
};

class ControllerAction {
public:
    enum class Kind { composedElementUpdated, timelineScrolled, initState, viewCenterScale };

    static ControllerAction composedElementUpdated(ComposedElementToolRefreshType refreshType)
    {
        return ControllerAction(Kind::composedElementUpdated, refreshType, false);
    }
    static ControllerAction timelineScrolled(bool didEnd) { return ControllerAction(Kind::timelineScrolled, {}, didEnd); }
    static ControllerAction initState() { return ControllerAction(Kind::initState, {}, false); }
    static ControllerAction viewCenterScale() { return ControllerAction(Kind::viewCenterScale, {}, false); }

    [[nodiscard]] Kind kind() const { return kind_; }
    // Only for composedElementUpdated.
    [[nodiscard]] ComposedElementToolRefreshType refreshType() const { return refreshType_; }
    // Only for timelineScrolled.
    [[nodiscard]] bool didEnd() const { return didEnd_; }
    [[nodiscard]] bool isUndo() const { return false; }

    friend bool operator==(const ControllerAction&, const ControllerAction&) = default;

private:
    ControllerAction(Kind kind, ComposedElementToolRefreshType refreshType, bool didEnd)
        : kind_(kind)
        , refreshType_(refreshType)
        , didEnd_(didEnd)
    {
    }

    Kind kind_;
    ComposedElementToolRefreshType refreshType_;
    bool didEnd_;
};

using ControllerStore = common::ReactiveStore<ControllerModel, ControllerAction>;
using ControllerState = ControllerStore::State;
using ControllerMutation = ControllerStore::Mutation;
using ControllerMutationStream = platform::reactive::Observable<ControllerMutation>;

inline constexpr const char* controllerStoreLabel = "CETOOLS CONTROLLER";

// The store's first model: the layer and playhead handed to the screen, the view centred on the origin at fit size.
ControllerModel initialControllerModel(const model::ComposedElement& composedElement, std::int64_t playheadTick);

// Centre (0, 0), zoom 1, no scratch: `viewCenterScale`.
ControllerMutation resetViewReducer();

// The playhead under the strip's cursor for a horizontal content offset: offset / 1.2 rounded (halves away from
// zero), kept within 0 ... duration.
std::int64_t timelineTick(double contentOffsetX, std::int64_t duration);
// The content offset that puts a tick under the cursor.
double timelineOffset(std::int64_t tick);

// The strip is being scrolled: playhead from the offset, scratch kept or set to a marker,
// `timelineScrolled(didEnd: false)`.
ControllerMutation timelineScrollReducer(double contentOffsetX, std::int64_t duration);
// The strip came to rest: scratch cleared, `timelineScrolled(didEnd: true)`.
ControllerMutation timelineScrollEndReducer();

// A tool's edit: the mutator applied to the layer the store holds now, scratch cleared,
// `composedElementUpdated(refreshType)`.
using ComposedElementMutator = std::function<model::ComposedElement(const model::ComposedElement&)>;
ControllerMutation toolEditReducer(ComposedElementMutator mutator, ComposedElementToolRefreshType refreshType);

} // namespace composer_tools
