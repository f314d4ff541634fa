#pragma once

#include <cstdint>
#include <optional>

namespace composer_tools {

// The tools of the element tools screen; a tool button's index is its raw value.
enum class ComposedElementToolType : std::int64_t { chroma = 0, crop = 1, mask = 2 };

inline constexpr std::int64_t rawValue(ComposedElementToolType type) { return static_cast<std::int64_t>(type); }

// None for anything but 0, 1 and 2.
inline constexpr std::optional<ComposedElementToolType> composedElementToolTypeFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<ComposedElementToolType>(raw);
}

// What the host sends to the active tool when the user taps undo or redo.
enum class ComposedElementToolUndoOperation { undo, redo };

} // namespace composer_tools
