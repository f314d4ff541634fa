// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/VideoThumbnails.hpp>

#include <Worker/ThumbnailErrors.hpp>

#include <Common/Constants.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/media/MediaError.hpp>

#include <algorithm>
#include <cmath>
#include <stop_token>

namespace worker {

namespace {

using platform::async::Promise;

constexpr platform::media::SeekTolerance nearby { 0.1, 0.1 };

QImage upright(const platform::media::VideoFrame& frame, const QTransform& orientation)
{
    QImage image = frame.pixels->toImage();
    return orientation.isIdentity() ? image : image.transformed(orientation);
}

double secondsOf(std::int64_t index)
{
    return static_cast<double>(index) * common::Constants::ticksPerThumbnail / common::Constants::ticksPerSecond;
}

std::int64_t indexOf(double seconds)
{
    return std::llround(seconds * common::Constants::ticksPerSecond / common::Constants::ticksPerThumbnail);
}

Promise<std::filesystem::path> movieOf(const model::VideoElement& video, const std::shared_ptr<StoredVideoSource>& store)
{
    if (!store) {
        return Promise<std::filesystem::path>::rejected(
            std::make_exception_ptr(platform::media::MediaException(platform::media::MediaError::fileNotFound)));
    }
    return store->loadVideoAsset(video);
}

using Element = std::pair<QImage, std::int64_t>;

// Decodes the whole strip of a movie on the global queue, handing each frame to the main queue as it comes.
void deliverStrip(const std::filesystem::path& movie, const QTransform& orientation, QSize maximum,
    platform::reactive::Observer<Element> observer, std::stop_token stop)
{
    platform::async::globalQueue().async([movie, orientation, maximum, observer, stop] {
        try {
            const double duration = platform::media::probeAsset(movie).duration;
            std::vector<double> times;
            if (std::isfinite(duration) && duration >= 0) {
                const auto last = static_cast<std::int64_t>(std::trunc(duration));
                for (std::int64_t index = 0; index <= last; ++index) {
                    times.push_back(secondsOf(index));
                }
            }
            platform::media::extractFrames(movie, times, nearby, maximum, stop,
                [&](const platform::media::ExtractedFrame& extracted) {
                    if (!extracted.frame) {
                        return;
                    }
                    platform::async::mainQueue().async(
                        [observer, element = Element(upright(*extracted.frame, orientation), indexOf(extracted.requestedTime))] {
                            observer.onNext(element);
                        });
                });
            platform::async::mainQueue().async([observer] { observer.onCompleted(); });
        } catch (const platform::media::MediaException& error) {
            if (error.code() == platform::media::MediaError::cancelled) {
                platform::async::mainQueue().async([observer] { observer.onCompleted(); });
                return;
            }
            platform::async::mainQueue().async([observer, failure = std::current_exception()] { observer.onError(failure); });
        } catch (...) {
            platform::async::mainQueue().async([observer, failure = std::current_exception()] { observer.onError(failure); });
        }
    });
}

} // namespace

VideoThumbnails::VideoThumbnails(model::VideoElement video, std::shared_ptr<StoredVideoSource> store)
    : video_(std::move(video))
    , store_(std::move(store))
{
}

std::int64_t VideoThumbnails::thumbnailCount() const
{
    const double seconds = video_.duration / common::Constants::ticksPerThumbnail;
    // Lengths that are not finite or beyond any clip count as one second.
    if (!(seconds >= 1 && seconds < 9.0e15)) {
        return 1;
    }
    return static_cast<std::int64_t>(std::trunc(seconds));
}

Promise<std::map<std::int64_t, QImage>> VideoThumbnails::thumbnails(
    const std::vector<std::int64_t>& indices, const QSizeF& size) const
{
    using Result = std::map<std::int64_t, QImage>;
    if (indices.empty()) {
        return Promise<Result>::resolved({});
    }
    const std::int64_t count = thumbnailCount();
    if (std::any_of(indices.begin(), indices.end(), [count](std::int64_t index) { return index < 0 || index >= count; })) {
        return Promise<Result>::rejected(std::make_exception_ptr(VideoThumbnailException(VideoThumbnailError::indexOutOfRange)));
    }
    std::vector<double> times;
    times.reserve(indices.size());
    for (const std::int64_t index : indices) {
        times.push_back(secondsOf(index));
    }
    const QSize maximum = size.toSize();
    const QTransform orientation = video_.transform;
    return movieOf(video_, store_).then([times, maximum, orientation](const std::filesystem::path& movie) {
        auto [decoded, resolver] = Promise<Result>::pending();
        platform::async::globalQueue().async([movie, times, maximum, orientation, resolver = resolver] {
            try {
                Result images;
                for (const auto& extracted : platform::media::extractFrames(movie, times, nearby, maximum)) {
                    if (extracted.frame) {
                        images[indexOf(extracted.requestedTime)] = upright(*extracted.frame, orientation);
                    }
                }
                platform::async::mainQueue().async([resolver, images] { resolver.fulfill(images); });
            } catch (...) {
                platform::async::mainQueue().async(
                    [resolver, failure = std::current_exception()] { resolver.reject(failure); });
            }
        });
        return decoded;
    });
}

platform::reactive::Observable<Element> VideoThumbnails::thumbnailImages(const QSizeF& size) const
{
    return platform::reactive::Observable<Element>::create(
        [video = video_, store = store_, maximum = size.toSize()](platform::reactive::Observer<Element> observer) {
            auto stop = std::make_shared<std::stop_source>();
            movieOf(video, store)
                .then([orientation = video.transform, maximum, observer, stop](const std::filesystem::path& movie) {
                    deliverStrip(movie, orientation, maximum, observer, stop->get_token());
                })
                .catchError([observer](std::exception_ptr error) { observer.onError(error); });
            return platform::reactive::Disposable::create([stop] { stop->request_stop(); });
        });
}

platform::reactive::Observable<model::IndexedThumbnail> VideoThumbnails::thumbnails(const QSizeF& size) const
{
    return thumbnailImages(size).map(
        [](const Element& element) { return model::IndexedThumbnail { element.second, element.first }; });
}

} // namespace worker
