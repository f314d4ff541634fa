#pragma once

#include <Common/ReactiveStore.hpp>
#include <Model/LayerToolDocuments.hpp>
#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>

#include <QPointF>
#include <QRectF>
#include <QUrl>

#include <any>
#include <memory>
#include <optional>

namespace composer_tools {

// The mask tool settings a control or subtool reports as changed; each names the MaskDocument field.
enum class MaskParameter {
    ellipseOpacity,
    eraseInset,
    eraseOpacity,
    eraseSize,
    paintInset,
    paintOpacity,
    paintSize,
    rectangleOpacity,
    selectedTool,
    wandSensitivity,
};

// The setting of a subtool; a subtool without it is a programming error (logic_error "ILLEGAL MASK TOOL TYPE: n").
MaskParameter insetParameter(model::MaskToolType toolType);
MaskParameter opacityParameter(model::MaskToolType toolType);
MaskParameter sizeParameter(model::MaskToolType toolType);

// The document's setting of a subtool: false or 0 where it has none, and writing it there changes nothing.
bool maskInset(const model::MaskDocument& document, model::MaskToolType toolType);
float maskOpacity(const model::MaskDocument& document, model::MaskToolType toolType);
float maskSize(const model::MaskDocument& document, model::MaskToolType toolType);
model::MaskDocument settingMaskOpacity(
    const model::MaskDocument& document, float opacity, model::MaskToolType toolType);

// One of the tool's buffers and the file whose contents it holds at a state (none for a cleared buffer). States
// compare by that file alone, so that comparing them never touches pixels.
struct MaskBufferState {
    std::shared_ptr<model::MaskToolMaskBuffer> maskBuffer;
    std::optional<QUrl> url;

    friend bool operator==(const MaskBufferState& a, const MaskBufferState& b) { return a.url == b.url; }

    // Makes the buffer hold the state's contents: cleared without a file, read from the file when it remembers
    // another one. A file that cannot be read leaves the buffer as it was.
    void synchronizeBuffer() const;
};

struct MaskToolState {
    // The editable shape, in mask pixels.
    std::optional<QRectF> imageRect;
    std::optional<QPointF> wandSeedPoint;
    MaskBufferState currMaskBufferState;
    MaskBufferState prevMaskBufferState;
    MaskBufferState workMaskBufferState;

    friend bool operator==(const MaskToolState&, const MaskToolState&) = default;

    // Saves "CURR", "PREV" and "WORK" (a buffer whose contents are saved already writes nothing) and names their
    // files; none when one cannot be saved.
    [[nodiscard]] std::optional<MaskToolState> savingBuffers() const;
};

struct MaskUndoableModel {
    model::MaskDocument document;
    MaskToolState toolState;

    friend bool operator==(const MaskUndoableModel&, const MaskUndoableModel&) = default;
};

struct MaskState {
    model::MaskDocument document;
    MaskToolState toolState;
    // The mask the layer shows at this state.
    std::shared_ptr<model::MaskLoadable> maskLoadable;
};

struct MaskModel {
    using UndoableModel = MaskUndoableModel;

    MaskState state;
    std::any scratch;

    [[nodiscard]] bool hasScratch() const { return scratch.has_value(); }
    [[nodiscard]] UndoableModel undoableModel() const { return { state.document, state.toolState }; }
    void setUndoableModel(const UndoableModel& undoable)
    {
        state.document = undoable.document;
        state.toolState = undoable.toolState;
    }
};

class MaskAction {
public:
    enum class Kind { maskAndParameter, parameter, initState, undo, mask, toolSelected };

    static MaskAction maskAndParameter(MaskParameter parameter) { return { Kind::maskAndParameter, parameter }; }
    static MaskAction parameter(MaskParameter parameter) { return { Kind::parameter, parameter }; }
    static MaskAction initState() { return { Kind::initState, std::nullopt }; }
    static MaskAction undo() { return { Kind::undo, std::nullopt }; }
    static MaskAction mask() { return { Kind::mask, std::nullopt }; }
    static MaskAction toolSelected() { return { Kind::toolSelected, std::nullopt }; }

    [[nodiscard]] Kind kind() const { return kind_; }
    // The setting of maskAndParameter and parameter.
    [[nodiscard]] std::optional<MaskParameter> maskParameter() const { return parameter_; }
    [[nodiscard]] bool isUndo() const { return kind_ == Kind::undo; }
    friend bool operator==(const MaskAction&, const MaskAction&) = default;

private:
    MaskAction(Kind kind, std::optional<MaskParameter> parameter)
        : kind_(kind)
        , parameter_(parameter)
    {
    }

    Kind kind_;
    std::optional<MaskParameter> parameter_;
};

using MaskStore = common::ReactiveStore<MaskModel, MaskAction>;
using MaskStoreState = MaskStore::State;
using MaskMutation = MaskStore::Mutation;

} // namespace composer_tools
