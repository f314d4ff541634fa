#pragma once

#include "SequentialVideoReader/PixelBufferProvider.hpp"

#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>
#include <Model/VideoElement.hpp>
#include <Model/VideoLayerPlacement.hpp>

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>

#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::media {
class SequentialFrameReader;
}

namespace sequential_video_reader {

enum class SequentialVideoReaderError {
    assetNotFound, // a video layer's movie file is not available
};

std::string describe(SequentialVideoReaderError error);
using SequentialVideoReaderException = platform::errors::CodedException<SequentialVideoReaderError>;

// Reads one clip's frames in order for playback and export. Thread-safe: the worker may ask from its render
// thread while the main thread detaches.
class SequentialVideoReader final : public PixelBufferProvider {
public:
    // Opens the clip on a background queue and decodes the frame at `primeTick` (element ticks) there, so the
    // first request is served at once. Settles on the main queue; rejects with the media layer's error.
    // `decodeThreads`: the decoder's frame threads, 0 for one per core.
    static platform::async::Promise<std::shared_ptr<SequentialVideoReader>> make(
        std::filesystem::path path, double primeTick, QSize maximumSize = {}, int decodeThreads = 0);

    explicit SequentialVideoReader(std::unique_ptr<platform::media::SequentialFrameReader> reader);
    ~SequentialVideoReader() override;

    // The latest frame at or before the element time; none before the first frame, after detach, or when the
    // clip cannot be decoded any more (the error is printed once).
    [[nodiscard]] std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double forTime) override;
    // Box-reduced 2 or 4 times when shown at most that much smaller (platform::media::shownSizeReduction).
    [[nodiscard]] std::shared_ptr<const platform::gpu::PixelBuffer> pixelBufferShownAt(
        double forTime, QSizeF shownSize) override;
    // Stops serving frames and closes the clip.
    void detach();
    [[nodiscard]] bool isDetached() const;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<platform::media::SequentialFrameReader> reader_;
};

// Where a video element's movie file is, or none when it is not available.
using VideoAssetLocator = std::function<std::optional<std::filesystem::path>(const model::VideoElement&)>;
// Hands a reader to a layer's worker (the worker keeps it as its pixel-buffer provider).
using ReaderInstaller
    = std::function<void(const model::ComposedElement& layer, std::shared_ptr<PixelBufferProvider> reader)>;

// The element time of `tick` for a layer: how far the tick lies into the layer plus the trimmed-off start; 0 for
// ticks before the layer.
double layerLocalTick(const model::ComposedElement& layer, std::int64_t tick);
// The same for a video layer placed through the compositions around it.
double layerLocalTick(const model::VideoLayerPlacement& placement, std::int64_t tick);

// For each video layer of the composition and of its nested compositions (depth first, in layer order): locates its
// movie, makes a reader primed at the layer's element time for `startTick` and installs it. Layers that play the
// same movie at the same times (same placement, start, trim and element duration) are given the same reader, so
// the movie is decoded once for all of them. Fulfils (on the main queue) when every reader is installed; rejects
// with the first failure (assetNotFound for a clip without a file), installing none. `decodeThreads` as in
// SequentialVideoReader::make.
platform::async::Promise<void> installReaders(const model::Composition& composition, std::int64_t startTick,
    const VideoAssetLocator& locate, const ReaderInstaller& install, int decodeThreads = 0);

} // namespace sequential_video_reader
