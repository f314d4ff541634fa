#pragma once

// Must come before Qt's headers (see <Model/ThumbnailProvider.hpp>).
#include <platform/reactive/Observable.hpp>

#include <Model/Composition.hpp>
#include <Model/Loadable.hpp>
#include <Model/ThumbnailProvider.hpp>

#include <memory>

namespace worker {

// A composition's strip: thumbnail i is the whole composition at tick 60 × i, rendered offscreen and framed by its
// swept bounds. Each request gathers the loadables present at its ticks and draws from fully loaded copies of
// them, loaded once for the whole request, so the pictures do not depend on what the editor has loaded.
// Every request ends: a failed load rejects the promise and fails the streams with the load's error; a tick whose
// render fails is left out. Called on the main thread; renders run there.
class CompositionThumbnails final : public model::ThumbnailProvider {
public:
    explicit CompositionThumbnails(model::Composition composition);

    [[nodiscard]] QUuid id() const override { return composition_->id(); }
    // One per whole second of the duration, at least one.
    [[nodiscard]] std::int64_t thumbnailCount() const override;
    // The requested indices in range, each once; indices outside 0…count−1 are left out.
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override;
    // Indices 0…count−1 in order, each delivered on the main queue after the whole strip is drawn, then completes.
    // Loading starts at the call; every subscription draws the strip again from the same loaded copies.
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF& size) const override;
    // The same over 0…duration ÷ 60 inclusive (the last, partial second included).
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const override;

private:
    using Strip = std::vector<std::pair<std::int64_t, QImage>>;

    [[nodiscard]] platform::async::Promise<std::shared_ptr<const model::LoadableMap>> loadedLoadables(
        const std::vector<std::int64_t>& indices) const;
    [[nodiscard]] Strip render(
        const std::vector<std::int64_t>& indices, const QSizeF& size, const model::LoadableMap& loaded) const;
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> strip(
        std::int64_t count, const QSizeF& size) const;

    std::shared_ptr<const model::Composition> composition_;
};

} // namespace worker
