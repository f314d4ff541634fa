#pragma once

#include <Model/Composition.hpp>

#include <cstdint>

namespace composer_view {

// Turns, on screen only, the pages of the top-level PDF layers showing at the tick whose pages do not follow
// page ticks; a layer on its last (first) page stays. The project is not changed.
void turnPdfPagesLive(const model::Composition& composition, std::int64_t tick, bool forward);

} // namespace composer_view
