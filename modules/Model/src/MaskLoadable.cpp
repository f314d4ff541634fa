#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/errors/CaseTable.hpp>

#include <QByteArray>
#include <QImageReader>

#include <string_view>

namespace model {

PLUMO_DESCRIBED_CASES(MaskLoadableError, createMaskBufferFailed, loadMaskFailed, nilSelf)

QSizeF maskFileSize(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return QSizeF(0, 0);
    }
    const QString path = url.toLocalFile();
    if (const std::optional<common::IntSize> saved = savedMaskBufferSize(path)) {
        return saved->toSizeF();
    }
    const QSize size = QImageReader(path).size();
    return size.isValid() ? QSizeF(size) : QSizeF(0, 0);
}

MaskLoadable::MaskLoadable(QUrl url, QUuid id, QSizeF maskSize, std::shared_ptr<platform::gpu::Texture> texture)
    : url_(std::move(url))
    , maskSize_(maskSize)
    , texture_(std::move(texture))
    , id_(id)
    , isLoaded_(texture_ != nullptr)
{
}

std::shared_ptr<MaskLoadable> MaskLoadable::create(
    QUrl url, QUuid id, std::optional<QSizeF> maskSize, std::shared_ptr<platform::gpu::Texture> texture)
{
    const QSizeF size = maskSize ? *maskSize : maskFileSize(url);
    return std::shared_ptr<MaskLoadable>(new MaskLoadable(std::move(url), id, size, std::move(texture)));
}

std::int64_t MaskLoadable::pixelCount() const
{
    return static_cast<std::int64_t>(maskSize_.width() * maskSize_.height());
}

LoadStatus MaskLoadable::loadStatus() const
{
    return isLoaded_ ? LoadStatus::fullResLoaded : LoadStatus::notLoaded;
}

void MaskLoadable::loadSync()
{
    isLoaded_ = true;
    MaskToolMaskBuffer buffer("TEMP", maskSize_, false);
    std::shared_ptr<platform::gpu::Texture> loaded;
    if (buffer.load(url_)) {
        loaded = buffer.texture();
    }
    if (!loaded) {
        // Reported as not loaded, so the scheduler tries again; an earlier texture still counts.
        isLoaded_ = texture_ != nullptr;
        throw MaskLoadableException(MaskLoadableError::loadMaskFailed);
    }
    texture_ = std::move(loaded);
}

platform::async::Promise<LoadResult> MaskLoadable::loadLater()
{
    auto [promise, resolver] = platform::async::Promise<LoadResult>::pending();
    platform::async::MainQueue::async([weak = weak_from_this(), resolver = resolver] {
        const auto self = weak.lock();
        if (!self) {
            resolver.reject(MaskLoadableException(MaskLoadableError::nilSelf));
            return;
        }
        try {
            self->loadSync();
            resolver.fulfill(LoadResult { self->id_, true });
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    });
    return promise;
}

platform::async::Promise<LoadResult> MaskLoadable::load(bool /*lowResolution*/)
{
    isLoaded_ = true;
    return loadLater();
}

void MaskLoadable::unload()
{
    isLoaded_ = false;
    texture_.reset();
}

platform::async::Promise<std::shared_ptr<Loadable>> MaskLoadable::loadedCopy()
{
    const auto copy = create(url_, id_, maskSize_, texture_);
    platform::async::Promise<LoadResult> loaded = copy->texture_
        ? platform::async::Promise<LoadResult>::resolved(LoadResult { id_, false })
        : copy->load(false);
    return loaded.then([copy](const LoadResult&) { return std::static_pointer_cast<Loadable>(copy); });
}

void MaskLoadable::hash(platform::hashing::Hasher& hasher) const
{
    const QByteArray encoded = url_.toEncoded();
    hasher.combine(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
}

} // namespace model
