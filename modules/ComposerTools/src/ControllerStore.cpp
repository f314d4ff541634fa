#include <ComposerTools/ControllerStore.hpp>

#include <Common/Constants.hpp>

#include <algorithm>
#include <cmath>

namespace composer_tools {

namespace {

// Only makes the scratch non-empty while the strip scrolls.
struct TimelineScrollMarker { };

} // namespace

ControllerModel initialControllerModel(const model::ComposedElement& composedElement, std::int64_t playheadTick)
{
    return ControllerModel { ControllerDocument { composedElement, playheadTick, QPointF(0, 0), 1 }, {} };
}

ControllerMutation resetViewReducer()
{
    return [](const ControllerModel& model) {
        ControllerModel next { model.document, {} };
        next.document.viewCenter = QPointF(0, 0);
        next.document.viewScale = 1;
        return std::optional(ControllerState { std::move(next), ControllerAction::viewCenterScale() });
    };
}

std::int64_t timelineTick(double contentOffsetX, std::int64_t duration)
{
    const double tick = std::round(contentOffsetX / common::Constants::timelinePointsPerTick);
    if (!(tick > 0)) {
        return 0;
    }
    return tick >= static_cast<double>(duration) ? std::max<std::int64_t>(duration, 0)
                                                 : static_cast<std::int64_t>(tick);
}

double timelineOffset(std::int64_t tick)
{
    return common::Constants::timelinePointsPerTick * static_cast<double>(tick);
}

ControllerMutation timelineScrollReducer(double contentOffsetX, std::int64_t duration)
{
    return [contentOffsetX, duration](const ControllerModel& model) {
        ControllerModel next = model;
        next.document.playheadTick = timelineTick(contentOffsetX, duration);
        if (!next.scratch.has_value()) {
            next.scratch = TimelineScrollMarker {};
        }
        return std::optional(ControllerState { std::move(next), ControllerAction::timelineScrolled(false) });
    };
}

ControllerMutation timelineScrollEndReducer()
{
    return [](const ControllerModel& model) {
        return std::optional(ControllerState { ControllerModel { model.document, {} },
            ControllerAction::timelineScrolled(true) });
    };
}

ControllerMutation toolEditReducer(ComposedElementMutator mutator, ComposedElementToolRefreshType refreshType)
{
    return [mutator = std::move(mutator), refreshType](const ControllerModel& model) {
        ControllerModel next { model.document, {} };
        next.document.composedElement = mutator(model.document.composedElement);
        return std::optional(
            ControllerState { std::move(next), ControllerAction::composedElementUpdated(refreshType) });
    };
}

} // namespace composer_tools
