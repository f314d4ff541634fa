#pragma once

// What the journeys make, taken out the way a user takes it (the share sheet's "Save…") and read back with the
// media layer's own probe and decoder.
#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QAbstractButton;

namespace platform::ui {
class ViewController;
}

namespace journeys {

// A capture's preview toolbar (movie, GIF or still) with its share and Done buttons; all null for any other
// toolbar.
struct PreviewButtons {
    platform::ui::ViewController* toolbar = nullptr;
    QAbstractButton* share = nullptr;
    QAbstractButton* done = nullptr;
};

[[nodiscard]] PreviewButtons previewButtonsOf(platform::ui::ViewController* toolbar);

// The ready sheet the preview shows over its toolbar: its Play, which starts playback; false when none shows.
bool playFromReadySheet(platform::ui::ViewController& toolbar);

// The ready sheet over a preview's toolbar closed with its close button; false when none shows.
bool closeReadySheet(platform::ui::ViewController& toolbar);

// Taps a preview's Done and answers its question, if it asks one; true once `isBack` holds and the slides rest.
bool leavePreview(QAbstractButton* done, const std::function<bool()>& isBack);

// Taps `shareButton`, then the share sheet's "Save…", and saves to `target` in its file dialog; true once the file
// is there and the alert that says so is answered.
bool saveThroughShareSheet(QAbstractButton* shareButton, const QString& target);

// A decoded picture and the time it shows from.
struct MovieFrame {
    QImage picture;
    double seconds = 0;
};

// The movie's picture at `seconds` (the frame on screen then), decoded by the media layer; none without one.
[[nodiscard]] std::optional<MovieFrame> movieFrame(const std::filesystem::path& movie, double seconds);

// Whether the frames at a quarter, half and three quarters of the movie decode.
[[nodiscard]] bool hasPictureFrames(const std::filesystem::path& movie, double duration);

} // namespace journeys
