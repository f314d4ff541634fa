#include "MetalGlobals/RecyclableBuffer.hpp"

#include <atomic>
#include <stdexcept>

namespace metal_globals {
namespace {

std::int64_t nextBufferId()
{
    static std::atomic<std::int64_t> counter { 0 };
    return ++counter;
}

std::int64_t nextCacheId()
{
    static std::atomic<std::int64_t> counter { 0 };
    return ++counter;
}

} // namespace

RecyclableBuffer::RecyclableBuffer(
    std::shared_ptr<platform::gpu::Buffer> buffer, std::weak_ptr<RecyclableBufferCache> cache)
    : id_(nextBufferId())
    , buffer_(std::move(buffer))
    , cache_(std::move(cache))
{
}

std::shared_ptr<RecyclableBuffer> RecyclableBuffer::make(
    std::shared_ptr<platform::gpu::Buffer> buffer, std::weak_ptr<RecyclableBufferCache> cache)
{
    if (!buffer) {
        return nullptr;
    }
    return std::make_shared<RecyclableBuffer>(std::move(buffer), std::move(cache));
}

RecyclableBuffer::~RecyclableBuffer()
{
    if (const auto cache = cache_.lock()) {
        cache->takeBack(std::move(buffer_));
    }
}

std::shared_ptr<RecyclableBufferCache> RecyclableBufferCache::create(
    std::shared_ptr<platform::gpu::Device> device, std::int64_t bufferLength, std::int64_t initialCount)
{
    if (initialCount < 0 || bufferLength <= 0) {
        throw std::invalid_argument("buffer pool needs a positive length and a count of at least 0");
    }
    std::shared_ptr<RecyclableBufferCache> cache(
        new RecyclableBufferCache(std::move(device), bufferLength, initialCount));
    for (std::int64_t i = 0; i < initialCount; ++i) {
        if (auto buffer = cache->allocate()) {
            cache->buffers_.push_back(std::move(buffer));
        }
    }
    return cache;
}

RecyclableBufferCache::RecyclableBufferCache(
    std::shared_ptr<platform::gpu::Device> device, std::int64_t bufferLength, std::int64_t initialCount)
    : device_(std::move(device))
    , id_(nextCacheId())
    , initialCount_(initialCount)
    , bufferLength_(bufferLength)
{
}

std::shared_ptr<RecyclableBuffer> RecyclableBufferCache::allocate()
{
    ++createdCount_;
    return RecyclableBuffer::make(device_->makeBuffer(static_cast<std::size_t>(bufferLength_)), weak_from_this());
}

std::shared_ptr<RecyclableBuffer> RecyclableBufferCache::nextBuffer()
{
    if (!buffers_.empty()) {
        auto buffer = std::move(buffers_.back());
        buffers_.pop_back();
        return buffer;
    }
    return allocate();
}

void RecyclableBufferCache::takeBack(std::shared_ptr<platform::gpu::Buffer> buffer)
{
    buffers_.push_back(std::make_shared<RecyclableBuffer>(std::move(buffer), weak_from_this()));
}

} // namespace metal_globals
