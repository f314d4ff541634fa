#pragma once

#include <ComposerView/TimelineGestureRecognizerInfo.hpp>
#include <ComposerView/TimelineTrackOperation.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/CompositionDocument.hpp>

#include <QPointF>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace composer_view {

// The scratch state of one timeline drag: a layer moved in time (and between rows), or one of its motion
// nodes retimed (a trim). Made at the drag's first event, carried by every state of the drag, dropped at its end.
struct TimelineState {
    model::CompositionDocument originalCompositionDocument;
    bool isSimpleUIStyle = false;
    bool isMultiLayerEnabled = false;
    bool isAloneOnLayer = false;
    // Lowest row offered: 0, or -1 for a new row below the bottom one.
    std::int64_t minLayerIndex = 0;
    std::int64_t maxLayerIndex = 0;
    std::int64_t maxLayerCount = 0;
    QUuid selectedComposedElementId {};
    // A video layer's clip length in whole ticks.
    std::optional<std::int64_t> videoDuration {};
    // The dragged layer's row-mates as they were at the start, so that a pushed neighbour can return.
    std::vector<model::ComposedElement> othersOnLayer {};
    model::CompositionDocument compositionDocument;
    composer_view_model::ComposerStateMutation mutationType = composer_view_model::ComposerStateMutation::provisional;
    TimelineTrackOperation operation = TimelineTrackOperation::none;
    std::int64_t nodeIndex = -1;
    std::int64_t startTick0 = 0;
    std::int64_t trimTick0 = 0;
    // Absolute ticks of the motion nodes at the start.
    std::vector<std::int64_t> nodeTicks0 {};
    double windowX0 = 0;
    // The finger's distance from the grabbed edge or node, in the superview.
    double offsetX = 0;
    // Ticks added by auto-scroll.
    std::int64_t offsetTick = 0;
    // Where the cursor is drawn, as a fraction of the visible width.
    double cursorPos = 0.25;

    // None when the drag cannot start: no rows, no such layer, a motion without nodes of its own, a trim without
    // a valid node, no scroll view.
    [[nodiscard]] static std::optional<TimelineState> make(
        const composer_view_model::ComposerState& state, const TimelineGestureRecognizerInfo& info, bool isSimpleUIStyle);

    // The state after one event of the drag. Stops the program on a recognizer state other than began,
    // changed, ended or cancelled.
    [[nodiscard]] TimelineState updating(const TimelineGestureRecognizerInfo& info) const;

    [[nodiscard]] TimelineState beginning(const QPointF& location, TimelineScrollView& scrollView) const;
    [[nodiscard]] TimelineState changing(const QPointF& location, TimelineScrollView& scrollView, double width,
        const std::function<bool()>& pulse) const;
    [[nodiscard]] TimelineState ending(TimelineScrollView& scrollView, bool isCancelled) const;

private:
    [[nodiscard]] TimelineState moving(const model::ComposedElement& selected, double x1, double y,
        std::int64_t deltaTicks, TimelineScrollView& scrollView, double width, const std::function<bool()>& pulse) const;
    [[nodiscard]] TimelineState trimming(const model::ComposedElement& selected, double x1, std::int64_t deltaTicks,
        TimelineScrollView& scrollView, double width, const std::function<bool()>& pulse) const;
    [[nodiscard]] std::optional<model::CompositionDocument> placingStart(const model::CompositionDocument& document,
        std::int64_t startTick, std::int64_t layerIndex, bool asNewLayer) const;
    void autoScroll(double x, double width, double rightMargin, const std::function<bool()>& pulse);
};

// The mutator of one timeline drag event: the current state's drag (or a new one), advanced by the event.
[[nodiscard]] std::optional<composer_view_model::ComposerState> applyTimelineTrack(
    const composer_view_model::ComposerState& state, const TimelineGestureRecognizerInfo& info, bool isSimpleUIStyle);

[[nodiscard]] composer_view_model::ComposerStateAction timelineTrackAction(
    TimelineGestureRecognizerInfo info, bool isSimpleUIStyle);

} // namespace composer_view
