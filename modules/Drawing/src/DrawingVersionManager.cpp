#include "Drawing/DrawingVersionManager.hpp"

namespace drawing {

DrawingVersionManager& DrawingVersionManager::shared()
{
    static DrawingVersionManager manager;
    return manager;
}

std::int32_t DrawingVersionManager::nextVersion(const model::Drawing& drawing)
{
    const std::int32_t current = uuidToVersionMap_.value(drawing.id, drawing.version);
    // Unsigned arithmetic wraps instead of overflowing.
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(current) + 1U);
    uuidToVersionMap_.insert(drawing.id, next);
    return next;
}

void DrawingVersionManager::reset()
{
    uuidToVersionMap_.clear();
}

} // namespace drawing
