#pragma once

#include <platform/photos/PhotoLibrary.hpp>

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::photos {

// Unique across every image manager of the process; 0 is no request.
using ImageRequestId = std::int32_t;

enum class ContentMode { aspectFit, aspectFill };
enum class DeliveryMode { opportunistic, highQualityFormat, fastFormat };

// Called with the fraction done (0 to 1); setting the flag stops the request, which then ends as cancelled.
using RequestProgressHandler = std::function<void(double fraction, bool& stop)>;

struct ImageRequestOptions {
    DeliveryMode deliveryMode = DeliveryMode::opportunistic;
    bool networkAccessAllowed = false;
    RequestProgressHandler progressHandler;
};

struct VideoRequestOptions {
    bool networkAccessAllowed = false;
    RequestProgressHandler progressHandler;
};

// What accompanies a result.
struct RequestResultInfo {
    ImageRequestId requestId = 0;
    // A quick, smaller image; the final one follows.
    bool degraded = false;
    bool cancelled = false;
    // Why no result came; empty when one did.
    QString error;
};

using ImageResultHandler = std::function<void(std::optional<QImage> image, const RequestResultInfo& info)>;
// A video result is the movie's file.
using VideoResultHandler = std::function<void(std::optional<QString> file, const RequestResultInfo& info)>;

// Requests for items' images and movies. Results, progress and cancellations reach the handlers on threads of
// the manager's own, each handler exactly once per result.
class ImageManager {
public:
    virtual ~ImageManager() = default;

    // A target size of none asks for the image at its own size; content mode and size then do not matter. With a
    // target size a movie gives its first frame, upright.
    virtual ImageRequestId requestImage(const PhotoAsset& asset, std::optional<QSize> targetSize, ContentMode mode,
        ImageRequestOptions options, ImageResultHandler handler)
        = 0;
    virtual ImageRequestId requestVideo(const PhotoAsset& asset, VideoRequestOptions options, VideoResultHandler handler)
        = 0;
    // A request not yet delivered ends with a cancelled result; anything else is ignored.
    virtual void cancelImageRequest(ImageRequestId request) = 0;

    [[nodiscard]] static ImageRequestId nextRequestId();
};

// The size an image of `imageSize` is scaled to for a target: to cover it (fill) or to fit inside it, proportions
// kept, the bound side exactly the target's; never larger than the image itself, never below one pixel.
[[nodiscard]] QSize scaledImageSize(QSize imageSize, QSize targetSize, ContentMode mode);

} // namespace platform::photos
