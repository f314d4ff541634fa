#pragma once

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Model/Composition.hpp>
#include <Model/CompositionDocument.hpp>
#include <Record/RecordingServices.hpp>

#include <QRectF>
#include <QUuid>

#include <memory>
#include <vector>

namespace composer_view_test {

// A 1280 by 720 project with the given layers, the first selected when `selected` is set.
model::CompositionDocument emptyDocument(
    std::vector<model::ComposedElement> layers = {}, std::optional<model::ComposedElement> selected = std::nullopt);

// The editor's view model over a document, saving through `save` (nowhere without one).
std::shared_ptr<composer_view_model::ComposerViewModel> makeViewModel(const model::CompositionDocument& document,
    std::vector<composer_view_model::ComposerViewModel::ActionStream> actions = {},
    std::function<void(const model::CompositionDocument&)> save = {});

// The recordings' services as the application makes them: the movies of video layers where the shared store
// keeps them.
record::RecordingServices storedRecordingServices();

} // namespace composer_view_test
