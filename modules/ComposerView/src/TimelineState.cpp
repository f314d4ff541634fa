#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineScrollView.hpp>
#include <ComposerView/TimelineState.hpp>

#include <Common/Constants.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/CompositionPlacement.hpp>
#include <Worker/DocumentEdits.hpp>

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace composer_view {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using platform::ui::GestureState;
namespace Constants = common::Constants;

namespace {

const rendering_model::SegmentedRenderingModel* segmentedModel(const model::ComposedElement& layer)
{
    return dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer.renderingModel.get());
}

const model::ComposedElement* layerWithId(const model::CompositionDocument& document, const QUuid& id)
{
    const auto& layers = document.composition.composedElements;
    const auto found = std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer.id == id; });
    return found == layers.end() ? nullptr : &*found;
}

// Tick 0 sits a quarter of the visible width from the left edge of the content.
double leadingInset(double width)
{
    return std::round(width * 0.25);
}

double superviewX(const TimelineScrollView& scrollView, double contentX)
{
    return scrollView.convertToSuperview(QPointF(contentX, 0)).x();
}

void scrollToTick(TimelineScrollView& scrollView, std::int64_t tick)
{
    scrollView.setContentOffset(
        QPointF(Constants::timelinePointsPerTick * static_cast<double>(tick), scrollView.contentOffset().y()));
}

std::int64_t clampedTicks(double value, std::int64_t low, std::int64_t high)
{
    return std::clamp(static_cast<std::int64_t>(std::trunc(value)), low, high);
}

} // namespace

std::optional<TimelineState> TimelineState::make(
    const ComposerState& state, const TimelineGestureRecognizerInfo& info, bool isSimpleUIStyle)
{
    const model::CompositionDocument& document = state.document;
    const std::optional<std::int64_t> top = topLayerIndex(document, isSimpleUIStyle);
    if (!top) {
        return std::nullopt;
    }
    const std::int64_t topRow = *top;
    if (!info.selectedComposedElementId) {
        return std::nullopt;
    }
    const model::ComposedElement* layer = layerWithId(document, *info.selectedComposedElementId);
    if (layer == nullptr) {
        return std::nullopt;
    }
    const auto* motion = segmentedModel(*layer);
    if (motion == nullptr) {
        return std::nullopt;
    }
    const auto nodeCount = static_cast<std::int64_t>(motion->nodes().size());
    const bool isValidTrim = info.operation == TimelineTrackOperation::trim && info.nodeIndex && *info.nodeIndex >= 0
        && *info.nodeIndex < nodeCount;
    if (info.operation != TimelineTrackOperation::move && !isValidTrim) {
        return std::nullopt;
    }
    if (info.scrollView == nullptr) {
        return std::nullopt;
    }

    TimelineState result {
        .originalCompositionDocument = document, .isSimpleUIStyle = isSimpleUIStyle, .compositionDocument = document
    };
    for (const auto& other : document.composition.composedElements) {
        if (other.layerIndex == layer->layerIndex && other.id != layer->id) {
            result.othersOnLayer.push_back(other);
        }
    }
    result.isAloneOnLayer = result.othersOnLayer.empty();
    if (isSimpleUIStyle) {
        result.isMultiLayerEnabled = false;
        result.minLayerIndex = 0;
        result.maxLayerIndex = topRow;
        result.maxLayerCount = topRow + 1;
    } else {
        // A one-row timeline offers no vertical move.
        result.isMultiLayerEnabled = info.scrollView->boundsSize().height() > Constants::timelineThumbnailHeight;
        result.minLayerIndex = result.isAloneOnLayer ? 0 : -1;
        result.maxLayerIndex = topRow;
        result.maxLayerCount = topRow + (result.isAloneOnLayer ? 1 : 2);
    }
    if (const auto* video = layer->element.videoElement()) {
        result.videoDuration = static_cast<std::int64_t>(std::trunc(video->duration));
    }
    result.startTick0 = layer->startTick;
    result.trimTick0 = layer->trimTick;
    for (const auto& node : motion->nodes()) {
        result.nodeTicks0.push_back(node->tick() + layer->startTick);
    }
    result.selectedComposedElementId = layer->id;
    result.operation = info.operation;
    result.nodeIndex = info.nodeIndex.value_or(0);
    result.mutationType = info.operation == TimelineTrackOperation::move ? ComposerStateMutation::composedElementMoved
                                                                         : ComposerStateMutation::composedElementTrimmed;
    return result;
}

TimelineState TimelineState::updating(const TimelineGestureRecognizerInfo& info) const
{
    if (info.scrollView == nullptr) {
        return *this;
    }
    TimelineScrollView& scrollView = *info.scrollView;
    const double width = scrollView.boundsSize().width();
    switch (info.state) {
    case GestureState::began:
        return beginning(info.location, scrollView);
    case GestureState::changed:
        return changing(info.location, scrollView, width, info.pulse);
    case GestureState::ended:
        return ending(scrollView, false);
    case GestureState::cancelled:
        return ending(scrollView, true);
    case GestureState::possible:
    case GestureState::failed:
        break;
    }
    qFatal("UNEXPECTED STATE: %d", static_cast<int>(info.state));
}

TimelineState TimelineState::beginning(const QPointF& location, TimelineScrollView& scrollView) const
{
    TimelineState next = *this;
    scrollView.setScrollEnabled(false);
    next.windowX0 = scrollView.convertToSuperview(location).x();
    if (layerWithId(compositionDocument, selectedComposedElementId) == nullptr) {
        return next;
    }
    std::int64_t grabbedTick = 0;
    if (operation == TimelineTrackOperation::move) {
        grabbedTick = startTick0;
    } else if (operation == TimelineTrackOperation::trim) {
        grabbedTick = nodeTicks0.at(static_cast<std::size_t>(nodeIndex));
    } else {
        return next;
    }
    const double width = scrollView.boundsSize().width();
    const double grabbedX = superviewX(
        scrollView, leadingInset(width) + Constants::timelinePointsPerTick * static_cast<double>(grabbedTick));
    next.offsetX = next.windowX0 - grabbedX;
    next.cursorPos = grabbedX / width;
    next.compositionDocument = worker::selectingComposedElement(compositionDocument, selectedComposedElementId);
    next.compositionDocument.playheadTick = grabbedTick;
    scrollToTick(scrollView, grabbedTick);
    return next;
}

TimelineState TimelineState::changing(
    const QPointF& location, TimelineScrollView& scrollView, double width, const std::function<bool()>& pulse) const
{
    const double x1 = scrollView.convertToSuperview(location).x();
    const auto& selected = compositionDocument.selectedComposedElement;
    if (!selected) {
        return *this;
    }
    const auto deltaTicks = static_cast<std::int64_t>(std::round((x1 - windowX0) / Constants::timelinePointsPerTick));
    switch (operation) {
    case TimelineTrackOperation::move:
        return moving(*selected, x1, location.y(), deltaTicks, scrollView, width, pulse);
    case TimelineTrackOperation::trim:
        return trimming(*selected, x1, deltaTicks, scrollView, width, pulse);
    case TimelineTrackOperation::none:
        break;
    }
    return *this;
}

std::optional<model::CompositionDocument> TimelineState::placingStart(
    const model::CompositionDocument& document, std::int64_t startTick, std::int64_t layerIndex, bool asNewLayer) const
{
    if (isSimpleUIStyle) {
        return worker::settingSelectedStartTick(document, startTick, othersOnLayer);
    }
    return worker::settingSelectedStartTickAndLayerIndex(document, startTick, layerIndex, asNewLayer);
}

TimelineState TimelineState::moving(const model::ComposedElement& selected, double /*x1*/, double y,
    std::int64_t deltaTicks, TimelineScrollView& scrollView, double width, const std::function<bool()>& pulse) const
{
    const std::int64_t start = std::max<std::int64_t>(startTick0 + offsetTick + deltaTicks, 0);
    std::int64_t layerIndex = selected.layerIndex;
    bool asNewLayer = isAloneOnLayer;
    if (isMultiLayerEnabled) {
        const auto row = static_cast<std::int64_t>(std::trunc(y / Constants::timelineRowPitch));
        layerIndex = std::clamp<std::int64_t>(maxLayerIndex - row, 0, std::max<std::int64_t>(maxLayerIndex, 0));
        const double yInRow = y - Constants::timelineRowPitch * static_cast<double>(maxLayerIndex - layerIndex);
        const double quarter = Constants::timelineRowPitch / 4;
        if (yInRow < quarter) {
            asNewLayer = true;
        } else if (yInRow >= 3 * quarter) {
            asNewLayer = true;
            layerIndex = std::max(layerIndex - 1, minLayerIndex);
        } else {
            asNewLayer = false;
        }
    }
    const auto moved = placingStart(compositionDocument, start, layerIndex, asNewLayer);
    if (!moved) {
        return *this;
    }
    TimelineState next = *this;
    const double x = windowX0 + Constants::timelinePointsPerTick * static_cast<double>(start - startTick0 - offsetTick);
    next.cursorPos = (x - offsetX) / width;
    next.compositionDocument = *moved;
    next.compositionDocument.playheadTick = start;
    scrollToTick(scrollView, start);
    next.autoScroll(x, width, 51, pulse);
    return next;
}

TimelineState TimelineState::trimming(const model::ComposedElement& selected, double /*x1*/, std::int64_t deltaTicks,
    TimelineScrollView& scrollView, double width, const std::function<bool()>& pulse) const
{
    const std::int64_t grabbed = nodeIndex;
    const auto nodeCount = static_cast<std::int64_t>(nodeTicks0.size());
    const auto tick0 = [&](std::int64_t i) { return nodeTicks0.at(static_cast<std::size_t>(i)); };
    std::int64_t q = std::max(tick0(grabbed) + offsetTick + deltaTicks, grabbed);
    std::int64_t trimTick = trimTick0;
    if (videoDuration) {
        if (grabbed == 0) {
            q = std::max(q, tick0(nodeCount - 1) - *videoDuration);
            trimTick = std::max<std::int64_t>(trimTick0 + (q - startTick0), 0);
        } else if (grabbed == nodeCount - 1) {
            q = std::min(q, tick0(0) + *videoDuration - trimTick0);
        }
    }
    std::vector<std::int64_t> ticks(nodeTicks0.size());
    for (std::int64_t i = 0; i < nodeCount; ++i) {
        if (i < grabbed) {
            ticks[i] = std::min(tick0(i), q - (grabbed - i));
        } else if (i > grabbed) {
            ticks[i] = std::max(tick0(i), q + (i - grabbed));
        } else {
            ticks[i] = q;
        }
    }
    const std::int64_t start = ticks.front();
    for (auto& tick : ticks) {
        tick -= start;
    }
    const auto retimed = worker::settingSelectedTiming(compositionDocument, q, start, trimTick, ticks);
    if (!retimed) {
        return *this;
    }
    TimelineState next = *this;
    next.compositionDocument = placingStart(*retimed, start, selected.layerIndex, false).value_or(*retimed);
    const double x = windowX0 + Constants::timelinePointsPerTick * static_cast<double>(q - tick0(grabbed) - offsetTick);
    next.cursorPos = (x - offsetX) / width;
    scrollToTick(scrollView, q);
    next.autoScroll(x, width, 50, pulse);
    return next;
}

// Near a side the timeline scrolls on by itself. The step is taken only when the recognizer accepts a repeat,
// so a finger that keeps moving near the edge does not stack repeats and speed the scroll up.
void TimelineState::autoScroll(double x, double width, double rightMargin, const std::function<bool()>& pulse)
{
    const std::int64_t step = clampedTicks(x - 50, -50, 0) + clampedTicks(x - width + rightMargin, 0, 50);
    if (step == 0 || !pulse || !pulse()) {
        return;
    }
    offsetTick += step;
}

TimelineState TimelineState::ending(TimelineScrollView& scrollView, bool isCancelled) const
{
    TimelineState next = *this;
    model::CompositionDocument result = isCancelled ? originalCompositionDocument : compositionDocument;
    if (result.selectedComposedElement) {
        if (const auto* motion = segmentedModel(*result.selectedComposedElement)) {
            std::int64_t tick = result.selectedComposedElement->startTick;
            if (operation == TimelineTrackOperation::trim && nodeIndex >= 0
                && nodeIndex < static_cast<std::int64_t>(motion->nodes().size())) {
                tick += motion->nodes()[static_cast<std::size_t>(nodeIndex)]->tick();
            }
            scrollToTick(scrollView, tick);
        }
    }
    if (!isSimpleUIStyle && !isCancelled) {
        result = worker::compactingLayerIndexes(result);
    }
    next.compositionDocument = std::move(result);
    next.mutationType = isCancelled ? ComposerStateMutation::provisional : ComposerStateMutation::composedElementOpEnded;
    next.operation = TimelineTrackOperation::none;
    scrollView.setScrollEnabled(true);
    return next;
}

std::optional<ComposerState> applyTimelineTrack(
    const ComposerState& state, const TimelineGestureRecognizerInfo& info, bool isSimpleUIStyle)
{
    std::optional<TimelineState> current;
    if (const auto* drag = std::any_cast<TimelineState>(&state.scratchState)) {
        current = *drag;
    } else {
        current = TimelineState::make(state, info, isSimpleUIStyle);
    }
    if (!current) {
        return std::nullopt;
    }
    TimelineState next = current->updating(info);
    ComposerState result { next.compositionDocument, next.mutationType, {}, {} };
    if (next.operation != TimelineTrackOperation::none) {
        result.scratchState = std::move(next);
    }
    return result;
}

ComposerStateAction timelineTrackAction(TimelineGestureRecognizerInfo info, bool isSimpleUIStyle)
{
    return ComposerStateAction { [info = std::move(info), isSimpleUIStyle](const ComposerState& state) {
        return applyTimelineTrack(state, info, isSimpleUIStyle);
    } };
}

} // namespace composer_view
