#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QUuid>

#include <atomic>
#include <cstdint>
#include <memory>

namespace common {

// A hashable handle for a photo-library image request. Its identity is a random UUID made at creation, so a
// handle keeps its place in a hashed set while the request identifier it stands for is filled in later.
// Shared by reference: make it with std::make_shared and key sets with the functors below.
class ImageRequestIDWrapper {
public:
    ImageRequestIDWrapper()
        : uuid_(QUuid::createUuid())
    {
    }
    ImageRequestIDWrapper(const ImageRequestIDWrapper&) = delete;
    ImageRequestIDWrapper& operator=(const ImageRequestIDWrapper&) = delete;

    const QUuid& uuid() const { return uuid_; }

    // The request's identifier in the photo library; 0 until the owner writes it. Any thread.
    std::int32_t imageRequestID() const { return imageRequestID_.load(); }
    void setImageRequestID(std::int32_t identifier) { imageRequestID_.store(identifier); }

    friend bool operator==(const ImageRequestIDWrapper& a, const ImageRequestIDWrapper& b)
    {
        return a.uuid_ == b.uuid_;
    }

    // Feeds the UUID alone.
    void hash(platform::hashing::Hasher& hasher) const;

private:
    const QUuid uuid_;
    std::atomic<std::int32_t> imageRequestID_ = 0;
};

using ImageRequestIDWrapperPtr = std::shared_ptr<ImageRequestIDWrapper>;

// Hash and equality of shared handles by the handle's own identity: std::unordered_set<ImageRequestIDWrapperPtr,
// ImageRequestIDWrapperHash, ImageRequestIDWrapperEqual>. Null pointers hash alike and equal only each other.
struct ImageRequestIDWrapperHash {
    std::size_t operator()(const ImageRequestIDWrapperPtr& handle) const;
};

struct ImageRequestIDWrapperEqual {
    bool operator()(const ImageRequestIDWrapperPtr& a, const ImageRequestIDWrapperPtr& b) const;
};

} // namespace common
