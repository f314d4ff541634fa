#pragma once

#include <cstdint>
#include <optional>

namespace composer_view {

// What a timeline drag does with the grabbed layer: nothing (the drag is over), move it, or retime one node.
enum class TimelineTrackOperation : std::int64_t { none = 0, move = 1, trim = 2 };

[[nodiscard]] constexpr std::optional<TimelineTrackOperation> timelineTrackOperation(std::int64_t raw)
{
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<TimelineTrackOperation>(raw);
}

} // namespace composer_view
