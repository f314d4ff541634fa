#include <platform/photos/CachingImageManager.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/media/FrameExtractor.hpp>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace platform::photos {

namespace {

constexpr qint64 minimumReadStep = 256 * 1024;
constexpr qint64 readSteps = 16;

std::optional<QImage> decodeWith(QImageReader& reader, std::optional<QSize> targetSize, ContentMode mode)
{
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (targetSize && stored.isValid()) {
        // The reader scales before it turns the image upright, so the size is worked out upright and turned back.
        const bool quarterTurn = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = quarterTurn ? stored.transposed() : stored;
        const QSize wanted = scaledImageSize(upright, *targetSize, mode);
        if (wanted != upright) {
            reader.setScaledSize(quarterTurn ? wanted.transposed() : wanted);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    if (targetSize) {
        const QSize wanted = scaledImageSize(image.size(), *targetSize, mode);
        if (wanted != image.size()) {
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return image;
}

// Reads the whole file in steps, reporting progress; none when it cannot be read or the reading was stopped.
std::optional<QByteArray> readReporting(const QString& path, const RequestProgressHandler& progress,
    const std::function<bool()>& cancelled, bool& stopped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 total = file.size();
    const qint64 step = std::max(minimumReadStep, total / readSteps);
    QByteArray bytes;
    bytes.reserve(total);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(step);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            return std::nullopt;
        }
        bytes += chunk;
        if (progress && total > 0) {
            progress(double(bytes.size()) / double(total), stopped);
        }
        if (stopped || cancelled()) {
            stopped = true;
            return std::nullopt;
        }
    }
    return bytes;
}

} // namespace

std::optional<QImage> decodeVideoFrame(const QString& path, QSize targetSize, ContentMode mode)
{
    try {
        const media::AssetProperties properties = media::probeAsset(path.toStdString());
        const auto frames = media::extractFrames(
            path.toStdString(), { 0.0 }, media::SeekTolerance::infinite(), properties.naturalSize);
        if (frames.empty() || !frames.front().frame || !frames.front().frame->pixels) {
            return std::nullopt;
        }
        QImage frame = frames.front().frame->pixels->toImage();
        if (properties.rotationDegrees != 0) {
            frame = frame.transformed(QTransform().rotate(properties.rotationDegrees));
        }
        const QSize wanted = scaledImageSize(frame.size(), targetSize, mode);
        return frame.size() == wanted ? frame : frame.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QImage> decodeImage(const QString& path, std::optional<QSize> targetSize, ContentMode mode)
{
    QImageReader reader(path);
    return decodeWith(reader, targetSize, mode);
}

std::optional<QImage> decodeImage(const QByteArray& bytes, std::optional<QSize> targetSize, ContentMode mode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decodeWith(reader, targetSize, mode);
}

CachingImageManager::CachingImageManager() = default;

CachingImageManager::~CachingImageManager()
{
    {
        const std::lock_guard lock(mutex_);
        cancelled_.insert(running_.begin(), running_.end());
    }
    pool_.clear();
    pool_.waitForDone();
}

bool CachingImageManager::isCancelled(ImageRequestId request) const
{
    const std::lock_guard lock(mutex_);
    return cancelled_.contains(request);
}

bool CachingImageManager::takeCancelled(ImageRequestId request)
{
    const std::lock_guard lock(mutex_);
    running_.erase(request);
    return cancelled_.erase(request) > 0;
}

void CachingImageManager::finish(ImageRequestId request)
{
    const std::lock_guard lock(mutex_);
    running_.erase(request);
    cancelled_.erase(request);
}

std::optional<QImage> CachingImageManager::cached(const CacheKey& key) const
{
    const std::lock_guard lock(mutex_);
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return std::nullopt;
    }
    return found->second.image;
}

ImageRequestId CachingImageManager::requestImage(const PhotoAsset& asset, std::optional<QSize> targetSize,
    ContentMode mode, ImageRequestOptions options, ImageResultHandler handler)
{
    const ImageRequestId id = nextRequestId();
    {
        const std::lock_guard lock(mutex_);
        running_.insert(id);
    }
    pool_.start([this, id, asset, targetSize, mode, options = std::move(options), handler = std::move(handler)] {
        RequestResultInfo info { id, false, false, {} };
        std::optional<QImage> image;
        if (targetSize) {
            image = cached({ asset.localIdentifier, targetSize->width(), targetSize->height(), mode });
        }
        bool stopped = false;
        if (!image && !isCancelled(id)) {
            if (asset.mediaType == MediaType::video && targetSize) {
                image = decodeVideoFrame(asset.path, *targetSize, mode);
            } else if (asset.mediaType != MediaType::image) {
                info.error = QStringLiteral("The item is no image.");
            } else if (targetSize) {
                image = decodeImage(asset.path, targetSize, mode);
            } else if (const auto bytes = readReporting(asset.path, options.progressHandler,
                           [this, id] { return isCancelled(id); }, stopped)) {
                image = decodeImage(*bytes, std::nullopt, mode);
            }
            if (!image && info.error.isEmpty() && !stopped) {
                info.error = QStringLiteral("The image cannot be read.");
            }
        }
        info.cancelled = takeCancelled(id) || stopped;
        if (info.cancelled) {
            image.reset();
            info.error.clear();
        }
        handler(std::move(image), info);
    });
    return id;
}

ImageRequestId CachingImageManager::requestVideo(
    const PhotoAsset& asset, VideoRequestOptions options, VideoResultHandler handler)
{
    const ImageRequestId id = nextRequestId();
    {
        const std::lock_guard lock(mutex_);
        running_.insert(id);
    }
    pool_.start([this, id, asset, options = std::move(options), handler = std::move(handler)] {
        RequestResultInfo info { id, false, false, {} };
        std::optional<QString> file;
        bool stopped = false;
        if (asset.mediaType != MediaType::video || !QFile::exists(asset.path)) {
            info.error = QStringLiteral("The item is no movie.");
        } else {
            QFile movie(asset.path);
            if (!movie.open(QIODevice::ReadOnly)) {
                info.error = QStringLiteral("The movie cannot be read.");
            } else {
                file = asset.path;
                if (options.progressHandler) {
                    options.progressHandler(1.0, stopped);
                }
            }
        }
        info.cancelled = takeCancelled(id) || stopped;
        if (info.cancelled) {
            file.reset();
            info.error.clear();
        }
        handler(std::move(file), info);
    });
    return id;
}

void CachingImageManager::cancelImageRequest(ImageRequestId request)
{
    const std::lock_guard lock(mutex_);
    if (running_.contains(request)) {
        cancelled_.insert(request);
    }
}

void CachingImageManager::startCachingImages(const std::vector<PhotoAsset>& assets, QSize targetSize, ContentMode mode)
{
    for (const PhotoAsset& asset : assets) {
        const CacheKey key { asset.localIdentifier, targetSize.width(), targetSize.height(), mode };
        {
            const std::lock_guard lock(mutex_);
            if (!cache_.try_emplace(key).second) {
                continue;
            }
        }
        pool_.start([this, key, asset, targetSize, mode] {
            std::optional<QImage> image;
            if (asset.mediaType == MediaType::image) {
                image = decodeImage(asset.path, targetSize, mode);
            } else if (asset.mediaType == MediaType::video) {
                image = decodeVideoFrame(asset.path, targetSize, mode);
            }
            const std::lock_guard lock(mutex_);
            const auto entry = cache_.find(key);
            if (entry != cache_.end()) {
                entry->second.image = std::move(image);
            }
        });
    }
}

void CachingImageManager::stopCachingImages(const std::vector<PhotoAsset>& assets, QSize targetSize, ContentMode mode)
{
    const std::lock_guard lock(mutex_);
    for (const PhotoAsset& asset : assets) {
        cache_.erase({ asset.localIdentifier, targetSize.width(), targetSize.height(), mode });
    }
}

void CachingImageManager::stopCachingImagesForAllAssets()
{
    const std::lock_guard lock(mutex_);
    cache_.clear();
}

std::size_t CachingImageManager::cachedImageCount() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        cache_.begin(), cache_.end(), [](const auto& entry) { return entry.second.image.has_value(); }));
}

} // namespace platform::photos
