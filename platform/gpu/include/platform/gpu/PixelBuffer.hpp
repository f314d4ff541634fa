#pragma once

#include <QImage>

#include <cstddef>
#include <memory>
#include <vector>

namespace platform::gpu {

enum class PixelBufferFormat {
    bgra32, // four bytes a pixel: blue, green, red, alpha
    oneComponent8 // one byte a pixel
};

int bytesPerPixel(PixelBufferFormat format);
// The row length of `width` pixels padded to a multiple of `alignment` bytes.
int alignedBytesPerRow(int width, PixelBufferFormat format, int alignment);

// Pixels in CPU memory, zeroed when made, rows `bytesPerRow` apart, row 0 at the top. Textures made from a pixel
// buffer are filled from it, and render targets are read back into it (see TextureCache).
class PixelBuffer {
public:
    // Rows are padded to `bytesPerRowAlignment` bytes (at least 1).
    static std::shared_ptr<PixelBuffer> create(
        int width, int height, PixelBufferFormat format, int bytesPerRowAlignment = 16);
    PixelBuffer(int width, int height, PixelBufferFormat format, int bytesPerRow);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] PixelBufferFormat format() const { return format_; }
    [[nodiscard]] int bytesPerRow() const { return bytesPerRow_; }
    [[nodiscard]] std::size_t dataSize() const { return size_; }
    [[nodiscard]] std::byte* baseAddress() { return bytes_.get(); }
    [[nodiscard]] const std::byte* baseAddress() const { return bytes_.get(); }

    // A deep copy as an image (premultiplied ARGB for bgra32, grayscale for one component).
    [[nodiscard]] QImage toImage() const;

private:
    struct FreeBytes {
        void operator()(std::byte* bytes) const;
    };

    int width_;
    int height_;
    PixelBufferFormat format_;
    int bytesPerRow_;
    std::size_t size_;
    std::unique_ptr<std::byte[], FreeBytes> bytes_;
};

} // namespace platform::gpu
