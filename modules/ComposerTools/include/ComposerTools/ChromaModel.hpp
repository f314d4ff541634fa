#pragma once

#include <Common/ChromaFilter.hpp>
#include <Common/ReactiveStore.hpp>
#include <Model/ComposedElement.hpp>

#include <QColor>
#include <QImage>

#include <any>
#include <functional>
#include <optional>

namespace composer_tools {

// What the chroma-key tool edits: the key colour, whether keying is on, and how far the key reaches (0...1).
struct ChromaState {
    QColor color;
    bool enabled = false;
    float threshold = 0;

    friend bool operator==(const ChromaState&, const ChromaState&) = default;
};

struct ChromaModel {
    using UndoableModel = ChromaState;

    ChromaState state;
    // A drag under way: ChromaPickerScratchState, ChromaColorScratch or ChromaThresholdScratch.
    std::any scratch;

    [[nodiscard]] bool hasScratch() const { return scratch.has_value(); }
    [[nodiscard]] UndoableModel undoableModel() const { return state; }
    void setUndoableModel(const UndoableModel& undoable) { state = undoable; }
};

class ChromaAction {
public:
    enum class Kind { initState, undo, chromaColor, chromaEnabled, chromaThreshold };

    constexpr ChromaAction(Kind kind) // NOLINT(google-explicit-constructor): actions read as their kind
        : kind_(kind)
    {
    }
    [[nodiscard]] constexpr Kind kind() const { return kind_; }
    [[nodiscard]] constexpr bool isUndo() const { return kind_ == Kind::undo; }
    friend constexpr bool operator==(ChromaAction, ChromaAction) = default;

private:
    Kind kind_;
};

// The layer's picture as it was when an eyedropper drag began, sampled by every move of that drag.
struct ChromaPickerScratchState {
    QImage pixelBuffer;
};
// A drag on the hue slider.
struct ChromaColorScratch { };
// A drag on the sensitivity slider.
struct ChromaThresholdScratch { };

using ChromaStore = common::ReactiveStore<ChromaModel, ChromaAction>;
using ChromaStoreState = ChromaStore::State;
using ChromaMutation = ChromaStore::Mutation;

inline constexpr const char* chromaStoreLabel = "CETOOLS CHROMA";
inline constexpr float defaultChromaThreshold = 0.4F;
inline constexpr float chromaSmoothing = 0.1F;

// The layer's filter, or pure green, off, 0.4 when it has none.
ChromaState initialChromaState(const model::ComposedElement& composedElement);
// The filter a state stands for: none while keying is off, otherwise smoothing 0.1 and no output colour.
std::optional<common::ChromaFilter> chromaFilter(const ChromaState& state);
// Fully saturated and bright, opaque.
QColor colorOfHue(double hue);

ChromaMutation enabledReducer(bool enabled);
ChromaMutation hueBeganReducer(double hue);
ChromaMutation hueChangedReducer(double hue);
ChromaMutation hueEndedReducer();
ChromaMutation thresholdBeganReducer();
ChromaMutation thresholdChangedReducer(float threshold);
ChromaMutation thresholdEndedReducer();

// The eyedropper's inputs. `imagePoint` is the touch in the layer's normalised untransformed image space, none
// when the canvas is gone; `renderBuffer` renders the layer's picture, none when it has none.
using ChromaBufferRenderer = std::function<std::optional<QImage>()>;
ChromaMutation eyedropperTapReducer(std::optional<QPointF> imagePoint, const ChromaBufferRenderer& renderBuffer);
ChromaMutation eyedropperBeganReducer(std::optional<QPointF> imagePoint, const ChromaBufferRenderer& renderBuffer);
ChromaMutation eyedropperChangedReducer(QPointF imagePoint);
ChromaMutation eyedropperEndedReducer();

} // namespace composer_tools
