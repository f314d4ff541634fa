#pragma once

#include <platform/async/Promise.hpp>
#include <platform/photos/ImageManager.hpp>

#include <QImage>

#include <cstdint>
#include <memory>
#include <mutex>

namespace photo_library_views {

enum class PhotoLibraryRequesterError {
    // An image request ended without an image.
    nilImage,
    // A video request ended without a movie.
    nilVideoAsset,
    // The library cancelled the request, or a newer request or a cancellation took its place.
    requestCancelled,
};

// Fetches the full content of one chosen item: its image at full size, or its movie. One request is current at a
// time: a result that belongs to an earlier request, or comes after a cancellation, ends its own call with
// requestCancelled. Promises settle on the main queue; progress reaches the handler on the manager's threads.
class PhotoLibraryRequester {
public:
    explicit PhotoLibraryRequester(std::shared_ptr<platform::photos::ImageManager> manager);
    PhotoLibraryRequester(const PhotoLibraryRequester&) = delete;
    PhotoLibraryRequester& operator=(const PhotoLibraryRequester&) = delete;

    // The image at full pixel size in one high-quality delivery; quick degraded previews are not passed on.
    [[nodiscard]] platform::async::Promise<QImage> requestImage(const platform::photos::PhotoAsset& asset,
        QSize targetSize, platform::photos::RequestProgressHandler progressHandler = {});
    // The movie's file.
    [[nodiscard]] platform::async::Promise<QString> requestVideo(
        const platform::photos::PhotoAsset& asset, platform::photos::RequestProgressHandler progressHandler = {});
    // Cancels the request in flight, if any.
    void cancelCurrentRequest();

    // The library's id of the request in flight; 0 when there is none.
    [[nodiscard]] platform::photos::ImageRequestId currentRequestID() const;

private:
    // Shared with the result handlers, which may outlive the requester.
    struct State {
        mutable std::mutex mutex;
        platform::photos::ImageRequestId currentRequestID = 0;
        // The requester's own number of the current request, set before the library is asked, so that a result
        // delivered before the library's id is known still counts as current. 0 when none is current.
        std::uint64_t currentSerial = 0;
        std::uint64_t lastSerial = 0;
    };

    [[nodiscard]] std::uint64_t beginRequest();
    void storeRequestID(std::uint64_t serial, platform::photos::ImageRequestId id);
    // Whether the result of that request is the current one; it then no longer is.
    [[nodiscard]] static bool finishRequest(const std::weak_ptr<State>& state, std::uint64_t serial);

    std::shared_ptr<platform::photos::ImageManager> manager_;
    std::shared_ptr<State> state_;
};

} // namespace photo_library_views
