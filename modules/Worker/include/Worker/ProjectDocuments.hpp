#pragma once

#include <Codable/ElementKindDispatch.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>
#include <ProjectSettings/ProjectSettings.hpp>

namespace worker {

// Whole projects and their gallery records, made new or copied.

// An empty project on the settings' canvas (no camera consulted), with the settings' capture and output choices,
// GIFs at 8 frames a second, three layer rows, the playhead and view at rest, and nothing selected.
[[nodiscard]] model::CompositionDocument newProject(const project_settings::ProjectSettingsProvider& settings);

// A copy with a duplicated composition (new ids recorded in the map, fresh workers) and a new store identifier;
// settings, playhead, selected row, title, tags and view are copied, and the copy of the selected layer (found by
// position) is selected.
[[nodiscard]] model::CompositionDocument duplicating(const model::CompositionDocument& document, model::IdMap& idMap,
    const codable::ElementKindDispatch& dispatch);

// A gallery record for a new project: a fresh id, edited now, no title, tags or picture.
[[nodiscard]] model::GalleryDocument newGalleryDocument();

// A copy of a gallery record under a fresh id, edited now, with the same title, tags, tutorial flag and picture.
[[nodiscard]] model::GalleryDocument duplicating(const model::GalleryDocument& document);

} // namespace worker
