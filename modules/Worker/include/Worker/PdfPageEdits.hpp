#pragma once

#include <Model/Composition.hpp>

#include <cstdint>
#include <optional>

namespace worker {

// Records a page turn, forward or back, on every PDF layer present at the composition tick (local tick within
// 0…duration, both ends): each layer's worker turns its page at the layer's local tick and the layer takes the
// element with the new page ticks, so the document and the worker agree. None when no layer turned (no PDF layer
// there, or each is already at its first or last page).
[[nodiscard]] std::optional<model::Composition> settingPDFPageTicks(
    const model::Composition& composition, std::int64_t tick, bool forward);

} // namespace worker
