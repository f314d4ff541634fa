#pragma once

#include "platform/media/VideoFrame.hpp"

#include <platform/async/Promise.hpp>
#include <platform/gpu/Texture.hpp>

#include <filesystem>
#include <memory>
#include <optional>

namespace platform::media {

// One movie shown one frame at a time, as an editor shows a paused clip: seeks decode on the player's own
// queue, and the new frame's texture replaces the current one on the main queue, where the seek's promise then
// settles. After each frame shown the queue decodes on a few frames ahead without being asked; stepping on frame
// by frame (and playing), the next of them is also uploaded ahead, so an exact seek within the shown frame or one
// decoded ahead settles at once. Create, seek and read the texture on the main thread.
class PausedPlayer {
public:
    // Opens the movie at once; throws MediaException like VideoDecoder.
    explicit PausedPlayer(const std::filesystem::path& path, QSize maximumSize = {});
    ~PausedPlayer();
    PausedPlayer(const PausedPlayer&) = delete;
    PausedPlayer& operator=(const PausedPlayer&) = delete;

    [[nodiscard]] double duration() const;
    [[nodiscard]] QSize outputSize() const;

    // Fulfils with true once the frame for the time is the current texture, or with false when a later seek
    // took its place first (the texture then shows the later frame) or the player went away. Rejects with the
    // decoder's error.
    platform::async::Promise<bool> seek(double time, SeekTolerance tolerance = SeekTolerance::exact());
    // Whether an exact seek for the time would settle at once: no seek waits on the queue, and the time is within
    // the shown frame or a frame decoded ahead whose end is known.
    [[nodiscard]] bool showsAtOnce(double time) const;

    // The frame of the last completed seek as a BGRA texture; none before the first.
    [[nodiscard]] std::shared_ptr<gpu::Texture> currentTexture() const;
    [[nodiscard]] std::optional<double> currentTime() const;

private:
    struct State;
    struct Shown;

    std::shared_ptr<State> state_;
    std::shared_ptr<Shown> shown_;
};

} // namespace platform::media
