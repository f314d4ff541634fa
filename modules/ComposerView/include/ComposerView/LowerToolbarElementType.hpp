#pragma once

#include <Model/CompositionDocument.hpp>

namespace composer_view {

// The kind of the selected layer as the lower toolbar shows it.
enum class LowerToolbarElementType {
    animation = 0,
    composition = 1,
    project = 2,
    prop = 3,
    raster = 4,
    text = 5,
    unknown = 6,
};

[[nodiscard]] LowerToolbarElementType lowerToolbarElementType(const model::CompositionDocument& document);

} // namespace composer_view
