#pragma once

#include <ComposerViewModel/ComposerStateMutation.hpp>
#include <ComposerViewModel/State.hpp>
#include <ComposerViewModel/ViewModel.hpp>

#include <Model/CompositionDocument.hpp>

namespace composer_view_model {

// The editor's kind of state, action and view model.
using ComposerState = State<model::CompositionDocument, ComposerStateMutation>;
using ComposerStateAction = StateAction<model::CompositionDocument, ComposerStateMutation>;
using ComposerViewModel = ViewModel<model::CompositionDocument, ComposerStateMutation>;

// The shared action that changes nothing.
[[nodiscard]] const ComposerStateAction& noChange();

// The label of the editor's view model.
inline constexpr const char* mainViewModelLabel = "MAIN";

} // namespace composer_view_model
