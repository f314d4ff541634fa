#pragma once

#include "platform/gpu/PixelFormat.hpp"

#include <QImage>

#include <cstdint>
#include <memory>

namespace platform::gpu {

class Device;

enum class TextureType { type2D, type2DMultisample };

namespace TextureUsage {
constexpr unsigned shaderRead = 1;
constexpr unsigned shaderWrite = 2;
constexpr unsigned renderTarget = 4;
} // namespace TextureUsage

struct TextureDescriptor {
    TextureType textureType = TextureType::type2D;
    PixelFormat pixelFormat = PixelFormat::rgba8Unorm;
    int width = 0;
    int height = 0;
    int sampleCount = 1;
    unsigned usage = TextureUsage::shaderRead;
};

// A 2-D texture. Row 0 of the bytes is the top row of the image: uploads, read-backs and render targets all
// keep that order (render passes into textures flip y in the vertex stage for it).
class Texture {
public:
    // Throws GpuException(invalidArgument) for an empty size or a missing format, allocationFailed when GL refuses.
    static std::shared_ptr<Texture> create(std::shared_ptr<Device> device, const TextureDescriptor& descriptor);
    // An rgba8Unorm texture holding the image premultiplied by alpha.
    static std::shared_ptr<Texture> fromImage(std::shared_ptr<Device> device, const QImage& image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] const TextureDescriptor& descriptor() const { return descriptor_; }
    [[nodiscard]] int width() const { return descriptor_.width; }
    [[nodiscard]] int height() const { return descriptor_.height; }
    [[nodiscard]] int sampleCount() const { return descriptor_.sampleCount; }
    [[nodiscard]] PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
    [[nodiscard]] TextureType textureType() const { return descriptor_.textureType; }

    // Whole-texture transfers in the texture's pixel format, rows `bytesPerRow` apart.
    void replaceRegion(const void* bytes, int bytesPerRow);
    void getBytes(void* bytes, int bytesPerRow) const;
    // Colour textures as a premultiplied ARGB image, one-channel textures as grayscale.
    [[nodiscard]] QImage toImage() const;

private:
    friend struct GlAccess;
    enum class TransferOrder { storage, rgba };
    Texture(std::shared_ptr<Device> device, TextureDescriptor descriptor, std::uint32_t name);
    void readPixels(void* bytes, int bytesPerRow, TransferOrder order) const;

    std::shared_ptr<Device> device_;
    TextureDescriptor descriptor_;
    std::uint32_t name_;
};

} // namespace platform::gpu
