#pragma once

#include <platform/gpu/PixelBuffer.hpp>

#include <QSize>

#include <filesystem>
#include <memory>

namespace platform::media {

enum class GifPalette {
    perFile, // one palette from the colours of every frame (frames wait on disk until the palette is known)
    perFrame, // each frame gets its own palette
};

struct GifWriterSettings {
    std::filesystem::path outputPath;
    QSize size;
    int frameDelayCentiseconds = 10;
    GifPalette palette = GifPalette::perFile;
};

// Writes an animated GIF that loops forever from BGRA frames (pixels with alpha below one half are transparent).
// Like the movie writer, the file appears at its path only when finished.
class GifWriter {
public:
    // Throws MediaException: invalidDimensions, invalidState for a delay outside 1 ... 65535, writeFailed.
    explicit GifWriter(GifWriterSettings settings);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Throws MediaException(invalidDimensions) for a frame of another size or format, invalidState after finish.
    void appendFrame(const gpu::PixelBuffer& frame);
    [[nodiscard]] int frameCount() const;

    // Throws MediaException(invalidState) without frames; encodeFailed or writeFailed (leaving no file).
    std::filesystem::path finish();
    void cancel();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::media
