#pragma once

#include <Model/IndexedThumbnail.hpp>

#include <platform/async/Promise.hpp>

#include <QImage>
#include <QSizeF>
#include <QUuid>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Declared only: <platform/reactive/Observable.hpp> must come before Qt's headers (it has a member named like Qt's
// `emit` macro), so the conformers that build the streams include it first themselves.
namespace platform::reactive {
template <class T> class Observable;
} // namespace platform::reactive

namespace model {

// Thumbnail source of an element.
class ThumbnailProvider {
public:
    virtual ~ThumbnailProvider() = default;

    // The element's id.
    [[nodiscard]] virtual QUuid id() const = 0;
    // Number of distinct thumbnails (1 for stills and the camera, the drawings of a drawing sequence).
    [[nodiscard]] virtual std::int64_t thumbnailCount() const = 0;
    // Images for the requested indices that the element can give, keyed by index.
    [[nodiscard]] virtual platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const = 0;
    // All thumbnails as they are made, each with its index.
    [[nodiscard]] virtual platform::reactive::Observable<IndexedThumbnail> thumbnails(const QSizeF& size) const = 0;
    // Which thumbnail stands for a tick of the element's own timeline. By default one thumbnail per whole second,
    // repeating after thumbnailCount seconds: negative (and not-a-number) ticks count as 0; a provider without
    // thumbnails, or a tick with no whole number of seconds (infinite), gives 0.
    [[nodiscard]] virtual std::int64_t thumbnailIndex(double tick) const;
    // Raw images with their indices (empty for the camera).
    [[nodiscard]] virtual platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const = 0;

    // The default thumbnailIndex for a given count.
    [[nodiscard]] static std::int64_t defaultThumbnailIndex(double tick, std::int64_t thumbnailCount);
};

} // namespace model
