#pragma once

#include <platform/photos/ImageManager.hpp>

#include <map>
#include <vector>

namespace photo_library_views::testing {

using platform::photos::ImageRequestId;
using platform::photos::RequestResultInfo;

// A manager that keeps the handlers so that the test delivers results when and as it likes.
class ScriptedImageManager final : public platform::photos::ImageManager {
public:
    ImageRequestId requestImage(const platform::photos::PhotoAsset&, std::optional<QSize>, platform::photos::ContentMode,
        platform::photos::ImageRequestOptions options, platform::photos::ImageResultHandler handler) override
    {
        const ImageRequestId id = nextRequestId();
        if (deliverAtOnce) {
            handler(QImage(4, 4, QImage::Format_RGB32), RequestResultInfo { id, false, false, {} });
        }
        imageHandlers[id] = std::move(handler);
        imageProgress[id] = options.progressHandler;
        return id;
    }
    ImageRequestId requestVideo(const platform::photos::PhotoAsset&, platform::photos::VideoRequestOptions options,
        platform::photos::VideoResultHandler handler) override
    {
        const ImageRequestId id = nextRequestId();
        videoHandlers[id] = std::move(handler);
        videoProgress[id] = options.progressHandler;
        return id;
    }
    void cancelImageRequest(ImageRequestId request) override
    {
        cancelled.push_back(request);
        if (imageHandlers.contains(request)) {
            imageHandlers[request](std::nullopt, RequestResultInfo { request, false, true, {} });
        }
        if (videoHandlers.contains(request)) {
            videoHandlers[request](std::nullopt, RequestResultInfo { request, false, true, {} });
        }
    }
    void deliverImage(ImageRequestId id, std::optional<QImage> image, bool degraded = false)
    {
        imageHandlers.at(id)(std::move(image), RequestResultInfo { id, degraded, false, {} });
    }

    bool deliverAtOnce = false;
    std::map<ImageRequestId, platform::photos::ImageResultHandler> imageHandlers;
    std::map<ImageRequestId, platform::photos::VideoResultHandler> videoHandlers;
    std::map<ImageRequestId, platform::photos::RequestProgressHandler> imageProgress;
    std::map<ImageRequestId, platform::photos::RequestProgressHandler> videoProgress;
    std::vector<ImageRequestId> cancelled;
};

} // namespace photo_library_views::testing
