#pragma once

#include <Model/Loadable.hpp>

#include <platform/errors/CodedException.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QSizeF>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::gpu {
class Texture;
}

namespace model {

enum class MaskLoadableError { createMaskBufferFailed, loadMaskFailed, nilSelf };

[[nodiscard]] std::string describe(MaskLoadableError error);

using MaskLoadableException = platform::errors::CodedException<MaskLoadableError>;

// A layer's mask as a loadable: a grey mask image file that becomes an 8-bit texture when the layer is about to
// be drawn. Shared by reference between copies of a layer; equal (and hashed) by file URL alone. Loads run on the
// main queue, where the GPU lives.
class MaskLoadable final : public Loadable, public std::enable_shared_from_this<MaskLoadable> {
public:
    // Without a size, the size is read from the saved-mask attributes of the file, else from the image's header,
    // else (0, 0). Loaded from the start when a texture is given.
    static std::shared_ptr<MaskLoadable> create(QUrl url, QUuid id = QUuid::createUuid(),
        std::optional<QSizeF> maskSize = std::nullopt, std::shared_ptr<platform::gpu::Texture> texture = nullptr);

    MaskLoadable(const MaskLoadable&) = delete;
    MaskLoadable& operator=(const MaskLoadable&) = delete;

    [[nodiscard]] const QUrl& url() const { return url_; }
    [[nodiscard]] const QSizeF& maskSize() const { return maskSize_; }
    [[nodiscard]] std::int64_t pixelCount() const;
    [[nodiscard]] const std::shared_ptr<platform::gpu::Texture>& texture() const { return texture_; }
    // Replaces the texture; the load status stays as it is.
    void setTexture(std::shared_ptr<platform::gpu::Texture> texture) { texture_ = std::move(texture); }

    [[nodiscard]] QUuid id() const override { return id_; }
    // fullResLoaded once a load has started (or a texture was given) and not failed; there is no low resolution.
    [[nodiscard]] LoadStatus loadStatus() const override;
    [[nodiscard]] bool flag() const override { return flag_; }
    void setFlag(bool flag) override { flag_ = flag; }
    // Rejected with nilSelf when the object is gone before the load runs, with loadMaskFailed when the file
    // cannot be read (the status then falls back to notLoaded, unless an earlier texture is still there).
    platform::async::Promise<LoadResult> load(bool lowResolution) override;
    void loadSync() override;
    void unload() override;
    // A new loadable of the same file, id and size: ready at once when this one has a texture (shared, not
    // copied), loaded from the file otherwise.
    platform::async::Promise<std::shared_ptr<Loadable>> loadedCopy() override;

    // By URL only.
    friend bool operator==(const MaskLoadable& a, const MaskLoadable& b) { return a.url_ == b.url_; }
    void hash(platform::hashing::Hasher& hasher) const;

private:
    MaskLoadable(QUrl url, QUuid id, QSizeF maskSize, std::shared_ptr<platform::gpu::Texture> texture);
    platform::async::Promise<LoadResult> loadLater();

    QUrl url_;
    QSizeF maskSize_;
    std::shared_ptr<platform::gpu::Texture> texture_;
    QUuid id_;
    bool isLoaded_;
    bool flag_ = false;
};

// The pixel size of a mask file: its saved-mask attributes when both are there with 4 bytes each, otherwise the
// image's own size, (0, 0) when it is not an image.
[[nodiscard]] QSizeF maskFileSize(const QUrl& url);

} // namespace model
