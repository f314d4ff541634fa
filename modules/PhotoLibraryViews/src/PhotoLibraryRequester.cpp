#include <PhotoLibraryViews/PhotoLibraryRequester.hpp>

namespace photo_library_views {

using platform::async::Promise;
using platform::photos::ImageRequestId;
using platform::photos::RequestResultInfo;

PhotoLibraryRequester::PhotoLibraryRequester(std::shared_ptr<platform::photos::ImageManager> manager)
    : manager_(std::move(manager))
    , state_(std::make_shared<State>())
{
}

std::uint64_t PhotoLibraryRequester::beginRequest()
{
    const std::lock_guard lock(state_->mutex);
    state_->currentSerial = ++state_->lastSerial;
    state_->currentRequestID = 0;
    return state_->currentSerial;
}

void PhotoLibraryRequester::storeRequestID(std::uint64_t serial, ImageRequestId id)
{
    const std::lock_guard lock(state_->mutex);
    // A result may already have ended the request; its id is then no longer in flight.
    if (state_->currentSerial == serial) {
        state_->currentRequestID = id;
    }
}

bool PhotoLibraryRequester::finishRequest(const std::weak_ptr<State>& state, std::uint64_t serial)
{
    const auto alive = state.lock();
    if (!alive) {
        return false;
    }
    const std::lock_guard lock(alive->mutex);
    if (alive->currentSerial != serial) {
        return false;
    }
    alive->currentSerial = 0;
    alive->currentRequestID = 0;
    return true;
}

Promise<QImage> PhotoLibraryRequester::requestImage(const platform::photos::PhotoAsset& asset, QSize targetSize,
    platform::photos::RequestProgressHandler progressHandler)
{
    auto [promise, resolver] = Promise<QImage>::pending();
    const std::uint64_t serial = beginRequest();
    platform::photos::ImageRequestOptions options;
    options.deliveryMode = platform::photos::DeliveryMode::highQualityFormat;
    options.networkAccessAllowed = true;
    options.progressHandler = std::move(progressHandler);
    const ImageRequestId id = manager_->requestImage(asset, targetSize, platform::photos::ContentMode::aspectFit,
        std::move(options),
        [resolver = resolver, state = std::weak_ptr<State>(state_), serial](
            std::optional<QImage> image, const RequestResultInfo& info) {
            if (info.degraded) {
                return;
            }
            const bool current = finishRequest(state, serial);
            if (info.cancelled || !current) {
                resolver.reject(PhotoLibraryRequesterError::requestCancelled);
            } else if (image && !image->isNull()) {
                resolver.fulfill(std::move(*image));
            } else {
                resolver.reject(PhotoLibraryRequesterError::nilImage);
            }
        });
    storeRequestID(serial, id);
    return promise;
}

Promise<QString> PhotoLibraryRequester::requestVideo(
    const platform::photos::PhotoAsset& asset, platform::photos::RequestProgressHandler progressHandler)
{
    auto [promise, resolver] = Promise<QString>::pending();
    const std::uint64_t serial = beginRequest();
    platform::photos::VideoRequestOptions options;
    options.networkAccessAllowed = true;
    options.progressHandler = std::move(progressHandler);
    const ImageRequestId id = manager_->requestVideo(asset, std::move(options),
        [resolver = resolver, state = std::weak_ptr<State>(state_), serial](
            std::optional<QString> file, const RequestResultInfo& info) {
            const bool current = finishRequest(state, serial);
            if (info.cancelled || !current) {
                resolver.reject(PhotoLibraryRequesterError::requestCancelled);
            } else if (file) {
                resolver.fulfill(std::move(*file));
            } else {
                resolver.reject(PhotoLibraryRequesterError::nilVideoAsset);
            }
        });
    storeRequestID(serial, id);
    return promise;
}

void PhotoLibraryRequester::cancelCurrentRequest()
{
    ImageRequestId id = 0;
    {
        const std::lock_guard lock(state_->mutex);
        id = state_->currentRequestID;
        state_->currentRequestID = 0;
        state_->currentSerial = 0;
    }
    if (id != 0) {
        manager_->cancelImageRequest(id);
    }
}

ImageRequestId PhotoLibraryRequester::currentRequestID() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->currentRequestID;
}

} // namespace photo_library_views
