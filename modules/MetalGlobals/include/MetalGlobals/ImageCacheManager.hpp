#pragma once

#include <platform/async/Promise.hpp>
#include <platform/async/Queue.hpp>
#include <platform/errors/CodedException.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <QImage>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace metal_globals {

enum class CachedImageType { fullRes, lowRes, original };

enum class ImageCacheError {
    createTextureError,
    fileTruncateError,
    fileOpenError,
    fileMappingError,
    fileSyncingError,
    writeError,
    createCGContextError,
    createPixelBufferError,
    entryNotFound,
    invalidPath,
    nilCGImage,
    nilData,
    nilSelf,
    noCacheDirectory,
    fileRenameError,
};

std::string describe(ImageCacheError error);

// An image cache failure; the detail holds the errno or texture status where the case carries one.
using ImageCacheException = platform::errors::CodedException<ImageCacheError>;

// A cached texture: keep `view` as long as its texture is drawn (the view keeps the texture out of reuse).
struct LoadedTexture {
    std::shared_ptr<platform::gpu::PixelBufferTexture> view;
    CachedImageType type = CachedImageType::fullRes;
};

// Still images served as textures from raw pixel files in the caches folder "Images": per element id a
// full-resolution RGBA file (named <UUID>_<W>_<H>), a 512 x 512 one for large images (<UUID>_512_512) and the
// PNG original (<UUID>_ORIGINAL); one-byte-per-pixel text textures are named by the UUID alone. Files have no
// header; their sizes live in the in-memory table, which starts empty at every launch.
//
// Files are written to a temporary name and renamed into place, so a reader never maps a file that is being
// rewritten; caching and loading of one id are serialised by a lock per id. Textures are made on the GUI
// thread; the asynchronous loads read files on a serial queue and make the texture on the main queue.
class ImageCacheManager {
public:
    // The manager of the application's caches folder; without a caches folder every write fails with
    // noCacheDirectory.
    static ImageCacheManager& shared();
    // A manager whose folder is "Images" inside `cachesFolder` (none: no folder).
    ImageCacheManager(std::optional<QString> cachesFolder, std::shared_ptr<platform::gpu::Device> device);
    ~ImageCacheManager();
    ImageCacheManager(const ImageCacheManager&) = delete;
    ImageCacheManager& operator=(const ImageCacheManager&) = delete;

    void cacheImage(const QUuid& id, const QImage& image);
    // A one-byte-per-pixel (r8Unorm) texture.
    void cacheTexture(const QUuid& id, const platform::gpu::Texture& texture);
    // True when every file of the id exists and the set is complete: an image's with its original, or a
    // one-component texture's.
    [[nodiscard]] bool isCached(const QUuid& id) const;
    [[nodiscard]] QString originalFileURL(const QUuid& id) const;

    // The file of the kind asked for (fullRes or lowRes), or the fullRes one when there is none, as an
    // rgba8Unorm texture. GUI thread.
    LoadedTexture pixelBuffer(const QUuid& id, CachedImageType type);
    platform::async::Promise<LoadedTexture> loadTexture(const QUuid& id, CachedImageType type);
    // The one-component file as an r8Unorm texture. GUI thread.
    std::shared_ptr<platform::gpu::PixelBufferTexture> oneComponentPixelBuffer(const QUuid& id);
    platform::async::Promise<std::shared_ptr<platform::gpu::PixelBufferTexture>> loadOneComponentTexture(
        const QUuid& id);

    // Forgets every id not in `ids` and deletes its files.
    void removeEntries(const std::vector<QUuid>& notIn);
    void flushTextureCache();

    [[nodiscard]] const std::optional<QString>& cacheDirectory() const;

    // The full-resolution side for an image side in points: a multiple of 256 from 256 to 2048.
    static std::int64_t fullResolutionSide(double points);

    struct Store; // the table, the id locks and the folder; shared with queued loads

private:
    std::shared_ptr<Store> store_;
    std::shared_ptr<platform::async::SerialQueue> dispatchQueue_;
    std::shared_ptr<platform::gpu::TextureCache> textureCache_;
};

} // namespace metal_globals
