#pragma once

#include "platform/gpu/PixelBuffer.hpp"
#include "platform/gpu/PixelFormat.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform::gpu {

class CommandBuffer;
class Device;
class Texture;
class TextureCache;

// A texture that stands for a pixel buffer. GL textures cannot share memory with CPU buffers, so the bytes
// travel explicitly: a readable view is filled from the pixel buffer when it is made, and a render target's
// pixels are read back into the pixel buffer when the command buffer that drew them completes.
class PixelBufferTexture {
public:
    ~PixelBufferTexture();
    PixelBufferTexture(const PixelBufferTexture&) = delete;
    PixelBufferTexture& operator=(const PixelBufferTexture&) = delete;

    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    [[nodiscard]] const std::shared_ptr<PixelBuffer>& pixelBuffer() const { return pixelBuffer_; }

    void upload();
    // The texture's pixels land in the pixel buffer when `commandBuffer` completes; until then the command
    // buffer keeps this view and its pixel buffer alive, so neither goes back to a pool while the GPU works.
    void encodeReadback(CommandBuffer& commandBuffer);

private:
    friend class TextureCache;
    struct Storage;
    PixelBufferTexture(std::weak_ptr<TextureCache> cache, std::shared_ptr<PixelBuffer> pixelBuffer,
        PixelFormat pixelFormat, std::shared_ptr<Storage> storage);

    std::weak_ptr<TextureCache> cache_;
    std::shared_ptr<PixelBuffer> pixelBuffer_;
    PixelFormat pixelFormat_;
    std::shared_ptr<Storage> storage_;
    std::shared_ptr<Texture> texture_;
};

enum class TextureCacheStatus { success, invalidArgument };

struct TextureCacheResult {
    TextureCacheStatus status = TextureCacheStatus::success;
    std::shared_ptr<PixelBufferTexture> texture;
};

// Makes textures for pixel buffers and keeps the GL textures (and read-back buffers) of released views for
// reuse by views of the same size and format, until flush(). A kept texture is filled again only once nobody
// holds it any more (a renderer of a frame still in flight may), so a frame never changes under a draw.
class TextureCache : public std::enable_shared_from_this<TextureCache> {
public:
    // `usage` is the texture usage of every view (TextureUsage bits); views with shaderRead are uploaded.
    static std::shared_ptr<TextureCache> create(std::shared_ptr<Device> device, unsigned usage);

    // The pixel buffer must have the given size, plane 0, and a matching layout: bgra32 buffers give rgba8Unorm
    // or bgra8Unorm views (bytes read in that order), one-component buffers r8Unorm views.
    TextureCacheResult makeTexture(
        std::shared_ptr<PixelBuffer> pixelBuffer, PixelFormat pixelFormat, int width, int height, int planeIndex);
    // The same for a buffer whose bytes no longer change (a decoded frame): while a view made this way for the
    // buffer and format lives, that view is returned again instead of uploading the bytes into another texture,
    // so layers drawing one frame share one texture.
    TextureCacheResult makeSharedTexture(std::shared_ptr<PixelBuffer> pixelBuffer, PixelFormat pixelFormat);
    void flush();
    [[nodiscard]] int reusableTextureCount() const;

private:
    friend class PixelBufferTexture;
    using Key = std::tuple<PixelFormat, int, int>;
    TextureCache(std::shared_ptr<Device> device, unsigned usage);
    void giveBack(PixelFormat pixelFormat, std::shared_ptr<PixelBufferTexture::Storage> storage);

    std::shared_ptr<Device> device_;
    unsigned usage_;
    mutable std::mutex mutex_;
    std::map<Key, std::vector<std::shared_ptr<PixelBufferTexture::Storage>>> reusable_;
    std::map<std::pair<const PixelBuffer*, PixelFormat>, std::weak_ptr<PixelBufferTexture>> shared_;
};

} // namespace platform::gpu
