#include "MetalGlobals/ImageCacheManager.hpp"

#include "CacheFiles.hpp"
#include "MetalGlobals/MetalGlobals.hpp"

#include <Common/DebugLog.hpp>
#include <Common/Directories.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/Texture.hpp>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace metal_globals {

using platform::gpu::PixelBuffer;
using platform::gpu::PixelBufferFormat;
using platform::gpu::PixelBufferTexture;
using platform::gpu::PixelFormat;

namespace {

using common::DLogWarningLevel;

constexpr std::int64_t lowResolutionSide = 512;
constexpr std::int64_t lowResolutionThreshold = 1024;

QString idString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

std::string describe(ImageCacheError error)
{
    switch (error) {
    case ImageCacheError::createTextureError:
        return "image cache createTextureError: cannot make a texture";
    case ImageCacheError::fileTruncateError:
        return "image cache fileTruncateError: cannot size the file";
    case ImageCacheError::fileOpenError:
        return "image cache fileOpenError: cannot open the file";
    case ImageCacheError::fileMappingError:
        return "image cache fileMappingError: cannot map the file";
    case ImageCacheError::fileSyncingError:
        return "image cache fileSyncingError: cannot flush the file";
    case ImageCacheError::writeError:
        return "image cache writeError: cannot write the file";
    case ImageCacheError::createCGContextError:
        return "image cache createCGContextError: cannot draw into the file";
    case ImageCacheError::createPixelBufferError:
        return "image cache createPixelBufferError: cannot make a pixel buffer";
    case ImageCacheError::entryNotFound:
        return "image cache entryNotFound: nothing cached for this id";
    case ImageCacheError::invalidPath:
        return "image cache invalidPath: invalid file path";
    case ImageCacheError::nilCGImage:
        return "image cache nilCGImage: the image has no pixels";
    case ImageCacheError::nilData:
        return "image cache nilData: the image cannot be encoded as PNG";
    case ImageCacheError::nilSelf:
        return "image cache nilSelf: the cache is gone";
    case ImageCacheError::noCacheDirectory:
        return "image cache noCacheDirectory: there is no caches folder";
    case ImageCacheError::fileRenameError:
        return "image cache fileRenameError: cannot move the file into place";
    }
    return "image cache error";
}

std::string statusDetail(std::int32_t status)
{
    return "status " + std::to_string(status);
}

struct ImageCacheManager::Store {
    struct Entry {
        CachedImageType type;
        QString path;
        std::int64_t width;
        std::int64_t height;
        bool oneComponent;
    };
    using EntrySet = std::map<CachedImageType, Entry>;

    // The pixels of a file, read off the GUI thread; the texture is made from them on the GUI thread.
    struct Loaded {
        std::shared_ptr<PixelBuffer> pixels;
        PixelFormat format;
        CachedImageType type;
    };

    std::optional<QString> folder;
    mutable std::mutex mutex;
    std::map<QUuid, EntrySet> entries;
    std::map<QUuid, std::shared_ptr<std::mutex>> idLocks;

    QString pathFor(const QUuid& id, const QString& suffix) const
    {
        if (!folder) {
            throw ImageCacheException(ImageCacheError::noCacheDirectory);
        }
        return *folder + QLatin1Char('/') + idString(id) + (suffix.isEmpty() ? QString() : QLatin1Char('_') + suffix);
    }

    std::shared_ptr<std::mutex> lockFor(const QUuid& id)
    {
        const std::lock_guard lock(mutex);
        auto& idLock = idLocks[id];
        if (!idLock) {
            idLock = std::make_shared<std::mutex>();
        }
        return idLock;
    }

    std::optional<EntrySet> entrySet(const QUuid& id) const
    {
        const std::lock_guard lock(mutex);
        const auto found = entries.find(id);
        return found == entries.end() ? std::nullopt : std::optional<EntrySet>(found->second);
    }

    // Replaces the id's set; files of the old set that the new one no longer names are deleted.
    void replaceEntries(const QUuid& id, EntrySet replacement)
    {
        EntrySet previous;
        {
            const std::lock_guard lock(mutex);
            previous = std::exchange(entries[id], replacement);
        }
        for (const auto& entry : previous) {
            const QString& oldPath = entry.second.path;
            const bool stillNamed = std::any_of(
                replacement.begin(), replacement.end(), [&](const auto& item) { return item.second.path == oldPath; });
            if (!stillNamed) {
                removeFile(oldPath);
            }
        }
    }

    static void removeFile(const QString& path)
    {
        if (!QFileInfo::exists(path)) {
            return;
        }
        if (QFile::remove(path)) {
            common::debugLog(
                DLogWarningLevel::notice, QStringLiteral("REMOVED CACHED IMAGE: ") + QFileInfo(path).fileName());
        } else {
            common::debugLog(DLogWarningLevel::error, QStringLiteral("ERROR DELETING CACHE DIRECTORY: ") + path);
        }
    }

    Loaded read(const QUuid& id, CachedImageType type, bool oneComponent)
    {
        const auto idLock = lockFor(id);
        const std::lock_guard serialised(*idLock);
        const auto set = entrySet(id);
        if (!set) {
            throw ImageCacheException(ImageCacheError::entryNotFound);
        }
        auto found = set->find(oneComponent ? CachedImageType::fullRes : type);
        if (found == set->end()) {
            found = set->find(CachedImageType::fullRes);
        }
        if (found == set->end() || found->second.oneComponent != oneComponent) {
            throw ImageCacheException(ImageCacheError::entryNotFound);
        }
        const Entry& entry = found->second;
        const PixelBufferFormat format = oneComponent ? PixelBufferFormat::oneComponent8 : PixelBufferFormat::bgra32;
        std::shared_ptr<PixelBuffer> pixels;
        try {
            pixels = PixelBuffer::create(static_cast<int>(entry.width), static_cast<int>(entry.height), format, 1);
        } catch (const platform::gpu::GpuException&) {
            throw ImageCacheException(ImageCacheError::createPixelBufferError);
        }
        const std::size_t rowLength = static_cast<std::size_t>(entry.width) * (oneComponent ? 1u : 4u);
        readMappedFile(entry.path, rowLength * static_cast<std::size_t>(entry.height),
            [&](const unsigned char* bytes) { std::memcpy(pixels->baseAddress(), bytes, pixels->dataSize()); });
        // The bytes are R, G, B, A (or one channel); the texture reads them in that order.
        return { std::move(pixels), oneComponent ? PixelFormat::r8Unorm : PixelFormat::rgba8Unorm, entry.type };
    }
};

namespace {

std::optional<QString> applicationCachesFolder()
{
    if (const auto url = common::cachesDirectoryURL()) {
        return url->toLocalFile();
    }
    return std::nullopt;
}

} // namespace

ImageCacheManager& ImageCacheManager::shared()
{
    // Never destroyed: cache loads and writes on its queues may still run while the process exits.
    static ImageCacheManager* const manager
        = std::make_unique<ImageCacheManager>(applicationCachesFolder(), MetalGlobals::shared().device()).release();
    return *manager;
}

ImageCacheManager::ImageCacheManager(std::optional<QString> cachesFolder, std::shared_ptr<platform::gpu::Device> device)
    : store_(std::make_shared<Store>())
    , dispatchQueue_(std::make_shared<platform::async::SerialQueue>("com.plumo.plumo3.ImageCacheManager"))
    , textureCache_(platform::gpu::TextureCache::create(std::move(device), platform::gpu::TextureUsage::shaderRead))
{
    if (cachesFolder) {
        store_->folder = QDir(*cachesFolder).absoluteFilePath(QStringLiteral("Images"));
        if (!QDir().mkpath(*store_->folder)) {
            common::debugLog(DLogWarningLevel::error, QStringLiteral("ERROR CREATING FOLDER: ") + *store_->folder);
        }
    }
}

ImageCacheManager::~ImageCacheManager() = default;

const std::optional<QString>& ImageCacheManager::cacheDirectory() const
{
    return store_->folder;
}

std::int64_t ImageCacheManager::fullResolutionSide(double points)
{
    const auto side = static_cast<std::int64_t>(std::ceil(points / 256.0)) * 256;
    return std::clamp<std::int64_t>(side, 256, 2048);
}

void ImageCacheManager::cacheImage(const QUuid& id, const QImage& image)
{
    const QSizeF points = image.deviceIndependentSize();
    const std::int64_t width = fullResolutionSide(points.width());
    const std::int64_t height = fullResolutionSide(points.height());
    const auto idLock = store_->lockFor(id);
    const std::lock_guard serialised(*idLock);
    Store::EntrySet entries;
    // Whatever the call built by its end becomes the id's set, also when a step fails.
    struct Recorder {
        Store& store;
        const QUuid& id;
        Store::EntrySet& entries;
        ~Recorder() { store.replaceEntries(id, std::move(entries)); }
    } recorder { *store_, id, entries };

    const auto writeColourFile = [&](const QString& path, std::int64_t w, std::int64_t h) {
        if (image.isNull()) {
            throw ImageCacheException(ImageCacheError::nilCGImage);
        }
        const std::size_t length = static_cast<std::size_t>(w) * 4u * static_cast<std::size_t>(h);
        writeMappedFile(path, length, [&](unsigned char* bytes) {
            std::memset(bytes, 0, length);
            QImage target(bytes, static_cast<int>(w), static_cast<int>(h), static_cast<qsizetype>(w) * 4,
                QImage::Format_RGBA8888_Premultiplied);
            QPainter painter;
            if (target.isNull() || !painter.begin(&target)) {
                throw ImageCacheException(ImageCacheError::createCGContextError);
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, 0, static_cast<qreal>(w), static_cast<qreal>(h)), image);
        });
        common::debugLog(
            DLogWarningLevel::notice, QStringLiteral("CACHED: %1: %2 x %3").arg(idString(id)).arg(w).arg(h));
    };

    const QString fullPath = store_->pathFor(id, QStringLiteral("%1_%2").arg(width).arg(height));
    writeColourFile(fullPath, width, height);
    entries[CachedImageType::fullRes] = { CachedImageType::fullRes, fullPath, width, height, false };

    if (width >= lowResolutionThreshold && height >= lowResolutionThreshold) {
        const QString lowPath = store_->pathFor(id, QStringLiteral("512_512"));
        writeColourFile(lowPath, lowResolutionSide, lowResolutionSide);
        entries[CachedImageType::lowRes]
            = { CachedImageType::lowRes, lowPath, lowResolutionSide, lowResolutionSide, false };
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw ImageCacheException(ImageCacheError::nilData);
    }
    const QString originalPath = store_->pathFor(id, QStringLiteral("ORIGINAL"));
    writeWholeFile(originalPath, png);
    const auto pointWidth = static_cast<std::int64_t>(points.width());
    const auto pointHeight = static_cast<std::int64_t>(points.height());
    entries[CachedImageType::original] = { CachedImageType::original, originalPath, pointWidth, pointHeight, false };
    common::debugLog(DLogWarningLevel::notice,
        QStringLiteral("CACHED: %1: %2 x %3").arg(idString(id)).arg(pointWidth).arg(pointHeight));
}

void ImageCacheManager::cacheTexture(const QUuid& id, const platform::gpu::Texture& texture)
{
    if (texture.pixelFormat() != PixelFormat::r8Unorm) {
        throw ImageCacheException(ImageCacheError::createPixelBufferError);
    }
    QByteArray bytes(static_cast<qsizetype>(texture.width()) * texture.height(), '\0');
    texture.getBytes(bytes.data(), texture.width());
    const QString path = store_->pathFor(id, {});
    const auto idLock = store_->lockFor(id);
    const std::lock_guard serialised(*idLock);
    writeWholeFile(path, bytes);
    store_->replaceEntries(id,
        { { CachedImageType::fullRes, { CachedImageType::fullRes, path, texture.width(), texture.height(), true } } });
    common::debugLog(DLogWarningLevel::notice,
        QStringLiteral("CACHED: %1: %2 x %3").arg(idString(id)).arg(texture.width()).arg(texture.height()));
}

bool ImageCacheManager::isCached(const QUuid& id) const
{
    const auto set = store_->entrySet(id);
    if (!set || set->empty()) {
        return false;
    }
    const bool complete
        = set->contains(CachedImageType::original) || (set->size() == 1 && set->begin()->second.oneComponent);
    return complete
        && std::all_of(set->begin(), set->end(), [](const auto& item) { return QFileInfo::exists(item.second.path); });
}

QString ImageCacheManager::originalFileURL(const QUuid& id) const
{
    const auto set = store_->entrySet(id);
    if (!set || !set->contains(CachedImageType::original)) {
        throw ImageCacheException(ImageCacheError::entryNotFound);
    }
    return set->at(CachedImageType::original).path;
}

namespace {

std::shared_ptr<PixelBufferTexture> textureFrom(
    platform::gpu::TextureCache& cache, const std::shared_ptr<PixelBuffer>& pixels, PixelFormat format)
{
    auto made = cache.makeTexture(pixels, format, pixels->width(), pixels->height(), 0);
    if (made.status != platform::gpu::TextureCacheStatus::success || !made.texture) {
        throw ImageCacheException(
            ImageCacheError::createTextureError, statusDetail(static_cast<std::int32_t>(made.status)));
    }
    return std::move(made.texture);
}

} // namespace

LoadedTexture ImageCacheManager::pixelBuffer(const QUuid& id, CachedImageType type)
{
    const Store::Loaded loaded = store_->read(id, type, false);
    return { textureFrom(*textureCache_, loaded.pixels, loaded.format), loaded.type };
}

std::shared_ptr<PixelBufferTexture> ImageCacheManager::oneComponentPixelBuffer(const QUuid& id)
{
    const Store::Loaded loaded = store_->read(id, CachedImageType::fullRes, true);
    return textureFrom(*textureCache_, loaded.pixels, loaded.format);
}

namespace {

// Reads on the serial queue, then makes the texture on the main queue.
template <typename Result, typename Make>
platform::async::Promise<Result> loadAsync(platform::async::SerialQueue& queue,
    std::weak_ptr<ImageCacheManager::Store> weakStore, std::weak_ptr<platform::gpu::TextureCache> weakCache,
    const QUuid& id, CachedImageType type, bool oneComponent, Make make)
{
    auto [promise, resolver] = platform::async::Promise<Result>::pending();
    queue.async([weakStore, weakCache, id, type, oneComponent, make, resolver = resolver] {
        try {
            const auto store = weakStore.lock();
            if (!store) {
                throw ImageCacheException(ImageCacheError::nilSelf);
            }
            auto loaded = std::make_shared<ImageCacheManager::Store::Loaded>(store->read(id, type, oneComponent));
            platform::async::MainQueue::async([weakCache, loaded, make, resolver] {
                try {
                    const auto cache = weakCache.lock();
                    if (!cache) {
                        throw ImageCacheException(ImageCacheError::nilSelf);
                    }
                    resolver.fulfill(make(textureFrom(*cache, loaded->pixels, loaded->format), loaded->type));
                } catch (...) {
                    resolver.reject(std::current_exception());
                }
            });
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    });
    return promise;
}

} // namespace

platform::async::Promise<LoadedTexture> ImageCacheManager::loadTexture(const QUuid& id, CachedImageType type)
{
    return loadAsync<LoadedTexture>(*dispatchQueue_, store_, textureCache_, id, type, false,
        [](std::shared_ptr<PixelBufferTexture> view, CachedImageType read) {
            return LoadedTexture { std::move(view), read };
        });
}

platform::async::Promise<std::shared_ptr<PixelBufferTexture>> ImageCacheManager::loadOneComponentTexture(
    const QUuid& id)
{
    return loadAsync<std::shared_ptr<PixelBufferTexture>>(*dispatchQueue_, store_, textureCache_, id,
        CachedImageType::fullRes, true, [](std::shared_ptr<PixelBufferTexture> view, CachedImageType) { return view; });
}

void ImageCacheManager::removeEntries(const std::vector<QUuid>& notIn)
{
    std::vector<std::pair<QUuid, Store::EntrySet>> removed;
    {
        const std::lock_guard lock(store_->mutex);
        for (auto it = store_->entries.begin(); it != store_->entries.end();) {
            if (std::find(notIn.begin(), notIn.end(), it->first) == notIn.end()) {
                removed.emplace_back(it->first, std::move(it->second));
                it = store_->entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& [id, set] : removed) {
        const auto idLock = store_->lockFor(id);
        const std::lock_guard serialised(*idLock);
        for (const auto& [type, entry] : set) {
            Store::removeFile(entry.path);
        }
    }
}

void ImageCacheManager::flushTextureCache()
{
    textureCache_->flush();
}

} // namespace metal_globals
