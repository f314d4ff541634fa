#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ChromaSampling.hpp>

#include <Common/ColorConversions.hpp>

#include <utility>

namespace composer_tools {

namespace {

ChromaStoreState withScratch(ChromaModel model, std::any scratch, ChromaAction action)
{
    model.scratch = std::move(scratch);
    return { std::move(model), action };
}

ChromaStoreState withColor(ChromaModel model, const QColor& color, std::any scratch)
{
    model.state.color = color;
    return withScratch(std::move(model), std::move(scratch), ChromaAction::Kind::chromaColor);
}

} // namespace

ChromaState initialChromaState(const model::ComposedElement& composedElement)
{
    if (const auto& filter = composedElement.chromaFilter) {
        return { filter->chromaColor(), filter->enabled(), filter->threshold() };
    }
    return { QColor::fromRgbF(0, 1, 0, 1), false, defaultChromaThreshold };
}

std::optional<common::ChromaFilter> chromaFilter(const ChromaState& state)
{
    if (!state.enabled) {
        return std::nullopt;
    }
    return common::ChromaFilter(true, state.color, std::nullopt, state.threshold, chromaSmoothing);
}

QColor colorOfHue(double hue)
{
    return common::makeColor(common::HSBA { hue, 1, 1, 1 });
}

ChromaMutation enabledReducer(bool enabled)
{
    return [enabled](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        ChromaModel next = model;
        next.state.enabled = enabled;
        return withScratch(std::move(next), {}, ChromaAction::Kind::chromaEnabled);
    };
}

ChromaMutation hueBeganReducer(double hue)
{
    return [hue](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        return withColor(model, colorOfHue(hue), ChromaColorScratch {});
    };
}

ChromaMutation hueChangedReducer(double hue)
{
    return [hue](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        return withColor(model, colorOfHue(hue), model.scratch);
    };
}

ChromaMutation hueEndedReducer()
{
    return [](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        return withScratch(model, {}, ChromaAction::Kind::chromaColor);
    };
}

ChromaMutation thresholdBeganReducer()
{
    return [](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        return withScratch(model, ChromaThresholdScratch {}, ChromaAction::Kind::chromaThreshold);
    };
}

ChromaMutation thresholdChangedReducer(float threshold)
{
    return [threshold](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        ChromaModel next = model;
        next.state.threshold = threshold;
        return ChromaStoreState { std::move(next), ChromaAction::Kind::chromaThreshold };
    };
}

ChromaMutation thresholdEndedReducer()
{
    return [](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        return withScratch(model, {}, ChromaAction::Kind::chromaThreshold);
    };
}

ChromaMutation eyedropperTapReducer(std::optional<QPointF> imagePoint, const ChromaBufferRenderer& renderBuffer)
{
    return [imagePoint, renderBuffer](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        if (!imagePoint || !model.state.enabled) {
            return std::nullopt;
        }
        const std::optional<QImage> buffer = renderBuffer();
        if (!buffer) {
            return std::nullopt;
        }
        const std::optional<QColor> color = sampleChromaColor(*buffer, *imagePoint);
        if (!color) {
            return std::nullopt;
        }
        return withColor(model, *color, {});
    };
}

ChromaMutation eyedropperBeganReducer(std::optional<QPointF> imagePoint, const ChromaBufferRenderer& renderBuffer)
{
    return [imagePoint, renderBuffer](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        if (!imagePoint || !model.state.enabled) {
            return std::nullopt;
        }
        std::optional<QImage> buffer = renderBuffer();
        if (!buffer) {
            return std::nullopt;
        }
        const QColor color = sampleChromaColor(*buffer, *imagePoint).value_or(model.state.color);
        return withColor(model, color, ChromaPickerScratchState { std::move(*buffer) });
    };
}

ChromaMutation eyedropperChangedReducer(QPointF imagePoint)
{
    return [imagePoint](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        const auto* picker = std::any_cast<ChromaPickerScratchState>(&model.scratch);
        if (picker == nullptr) {
            return std::nullopt;
        }
        const std::optional<QColor> color = sampleChromaColor(picker->pixelBuffer, imagePoint);
        if (!color) {
            return std::nullopt;
        }
        return withColor(model, *color, model.scratch);
    };
}

ChromaMutation eyedropperEndedReducer()
{
    return [](const ChromaModel& model) -> std::optional<ChromaStoreState> {
        if (std::any_cast<ChromaPickerScratchState>(&model.scratch) == nullptr) {
            return std::nullopt;
        }
        return withScratch(model, {}, ChromaAction::Kind::chromaColor);
    };
}

} // namespace composer_tools
