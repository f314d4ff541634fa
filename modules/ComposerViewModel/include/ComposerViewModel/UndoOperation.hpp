#pragma once

#include <cstdint>
#include <optional>

namespace composer_view_model {

// A request to the view model through its undo subject.
enum class UndoOperation : std::int64_t { undo = 0, redo = 1, pulse = 2, pulseWithScratch = 3 };

[[nodiscard]] constexpr std::int64_t rawValue(UndoOperation operation)
{
    return static_cast<std::int64_t>(operation);
}

[[nodiscard]] constexpr std::optional<UndoOperation> undoOperationFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<UndoOperation>(raw);
}

} // namespace composer_view_model
