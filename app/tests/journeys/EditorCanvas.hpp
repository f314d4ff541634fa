#pragma once

// What the editor's canvas shows, read from its GPU view's own frame: the pictures a user sees while editing and
// playing, held against the outputs made from the same project.
#include <QImage>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

namespace composer_view {
class ComposerViewController;
}

namespace journeys {

// The part of the canvas's frame that shows the composition, at the canvas's own pixels.
[[nodiscard]] QImage compositionOnCanvas(const composer_view::ComposerViewController& editor);

// A picture of the composition on the canvas while the editor plays, and the tick it was drawn for.
struct PlayedFrame {
    double tick = 0;
    QImage picture;
};

// A stretch of the timeline, in ticks.
struct TickWindow {
    double from = 0;
    double to = 0;
};

// The editor's play button, then, while it plays, the first frame the canvas draws inside each window (none for a
// window playback passed without drawing there); true in `ended` once playback has ended by itself and the chrome
// is back.
[[nodiscard]] std::vector<std::optional<PlayedFrame>> playAndWatchCanvas(
    composer_view::ComposerViewController& editor, const std::vector<TickWindow>& windows, bool& ended);

// The wheel turned back over the timeline a notch at a time until the playhead stands at the start.
bool movePlayheadToStart(composer_view::ComposerViewController& editor);

} // namespace journeys
