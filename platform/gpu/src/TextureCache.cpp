#include "platform/gpu/TextureCache.hpp"

#include "platform/gpu/CommandBuffer.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/ReadbackBuffer.hpp"
#include "platform/gpu/Texture.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform::gpu {

// A GL texture with the buffer its read-backs go through, kept together for reuse.
struct PixelBufferTexture::Storage {
    std::shared_ptr<Device> device;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<ReadbackBuffer> readback;
};

PixelBufferTexture::PixelBufferTexture(std::weak_ptr<TextureCache> cache, std::shared_ptr<PixelBuffer> pixelBuffer,
    PixelFormat pixelFormat, std::shared_ptr<Storage> storage)
    : cache_(std::move(cache))
    , pixelBuffer_(std::move(pixelBuffer))
    , pixelFormat_(pixelFormat)
    , storage_(std::move(storage))
    , texture_(storage_->texture)
{
}

PixelBufferTexture::~PixelBufferTexture()
{
    if (const auto cache = cache_.lock()) {
        cache->giveBack(pixelFormat_, std::move(storage_));
    }
}

void PixelBufferTexture::upload()
{
    texture_->replaceRegion(pixelBuffer_->baseAddress(), pixelBuffer_->bytesPerRow());
}

void PixelBufferTexture::encodeReadback(CommandBuffer& commandBuffer)
{
    const std::size_t size = pixelBuffer_->dataSize();
    if (!storage_->readback || storage_->readback->length() != size) {
        storage_->readback = ReadbackBuffer::create(storage_->device, size);
        if (!storage_->readback) {
            throw GpuException(GpuError::allocationFailed, "read-back buffer");
        }
    }
    // The copy into the read-back buffer runs on the GPU after the pass; the CPU copy waits for the fence.
    storage_->readback->copyFrom(*texture_, pixelBuffer_->bytesPerRow());
    commandBuffer.addCompletionWork([storage = storage_, pixelBuffer = pixelBuffer_, size] {
        if (!storage->device->isAlive()) {
            return;
        }
        if (const std::byte* mapped = storage->readback->map()) {
            std::memcpy(pixelBuffer->baseAddress(), mapped, size);
        }
        storage->readback->unmap();
    });
}

std::shared_ptr<TextureCache> TextureCache::create(std::shared_ptr<Device> device, unsigned usage)
{
    return std::shared_ptr<TextureCache>(new TextureCache(std::move(device), usage));
}

TextureCache::TextureCache(std::shared_ptr<Device> device, unsigned usage)
    : device_(std::move(device))
    , usage_(usage)
{
}

TextureCacheResult TextureCache::makeTexture(
    std::shared_ptr<PixelBuffer> pixelBuffer, PixelFormat pixelFormat, int width, int height, int planeIndex)
{
    const bool layoutMatches = pixelBuffer
        && (pixelBuffer->format() == PixelBufferFormat::bgra32
                ? (pixelFormat == PixelFormat::rgba8Unorm || pixelFormat == PixelFormat::bgra8Unorm)
                : pixelFormat == PixelFormat::r8Unorm);
    if (!layoutMatches || planeIndex != 0 || width != pixelBuffer->width() || height != pixelBuffer->height()
        || pixelBuffer->bytesPerRow() % bytesPerPixel(pixelFormat) != 0) {
        return { TextureCacheStatus::invalidArgument, nullptr };
    }
    std::shared_ptr<PixelBufferTexture::Storage> storage;
    {
        const std::lock_guard lock(mutex_);
        // A frame in flight keeps the texture of a view its worker has already let go of, and a read-back keeps
        // the storage until its command buffer completes: only a texture nobody else holds is filled again.
        auto& free = reusable_[Key(pixelFormat, width, height)];
        const auto idle = std::find_if(free.rbegin(), free.rend(), [](const auto& candidate) {
            return candidate.use_count() == 1 && candidate->texture.use_count() == 1;
        });
        if (idle != free.rend()) {
            storage = std::move(*idle);
            free.erase(std::next(idle).base());
        }
    }
    if (!storage) {
        storage = std::make_shared<PixelBufferTexture::Storage>();
        storage->device = device_;
        TextureDescriptor descriptor;
        descriptor.pixelFormat = pixelFormat;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.usage = usage_;
        storage->texture = Texture::create(device_, descriptor);
    }
    std::shared_ptr<PixelBufferTexture> view(
        new PixelBufferTexture(weak_from_this(), std::move(pixelBuffer), pixelFormat, std::move(storage)));
    if ((usage_ & TextureUsage::shaderRead) != 0) {
        view->upload();
    }
    return { TextureCacheStatus::success, std::move(view) };
}

TextureCacheResult TextureCache::makeSharedTexture(std::shared_ptr<PixelBuffer> pixelBuffer, PixelFormat pixelFormat)
{
    if (!pixelBuffer) {
        return { TextureCacheStatus::invalidArgument, nullptr };
    }
    const auto key = std::pair<const PixelBuffer*, PixelFormat>(pixelBuffer.get(), pixelFormat);
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(shared_, [](const auto& entry) { return entry.second.expired(); });
        // A live view holds its buffer, so the address cannot have been reused by another buffer meanwhile.
        if (const auto found = shared_.find(key); found != shared_.end()) {
            if (auto view = found->second.lock()) {
                return { TextureCacheStatus::success, std::move(view) };
            }
        }
    }
    const int width = pixelBuffer->width();
    const int height = pixelBuffer->height();
    auto made = makeTexture(std::move(pixelBuffer), pixelFormat, width, height, 0);
    if (made.texture) {
        const std::lock_guard lock(mutex_);
        shared_[key] = made.texture;
    }
    return made;
}

void TextureCache::giveBack(PixelFormat pixelFormat, std::shared_ptr<PixelBufferTexture::Storage> storage)
{
    const std::lock_guard lock(mutex_);
    const Key key(pixelFormat, storage->texture->width(), storage->texture->height());
    reusable_[key].push_back(std::move(storage));
}

void TextureCache::flush()
{
    decltype(reusable_) dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(reusable_);
    }
}

int TextureCache::reusableTextureCount() const
{
    const std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& [key, storages] : reusable_) {
        count += static_cast<int>(storages.size());
    }
    return count;
}

} // namespace platform::gpu
