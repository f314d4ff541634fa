#pragma once

#include <Model/Path.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace graphics {

class LoopLeaf;

// What code outside the shape services reads of a containment tree (ShapeInfo::root): a loop's path (none for the
// root) and the loops directly inside it, in the analysis's order.
[[nodiscard]] const std::optional<model::Path>& loopPath(const LoopLeaf& leaf);
[[nodiscard]] const std::vector<std::shared_ptr<LoopLeaf>>& loopChildren(const LoopLeaf& leaf);

} // namespace graphics
