#pragma once

#include <Drawing/DrawingElements.hpp>
#include <Drawing/ImageCache.hpp>

#include <Model/Drawing.hpp>

#include <QImage>
#include <QSet>
#include <QUuid>

#include <functional>

namespace drawing {

// The main screen's device pixels per point; 1 without a screen.
[[nodiscard]] double primaryScreenScale();

// The small picture of each drawing (frame): 192 points square, the drawing fitted inside a 4-point margin on
// a transparent background. Edits mark a drawing in needsUpdate; the next request that does not allow a stale
// picture renders it again. Main thread only.
class DrawingThumbnailCache {
public:
    static constexpr double side = 192;
    static constexpr double margin = 4;
    // Enough for a few hundred frames at scale 2.
    static constexpr std::int64_t defaultByteBudget = std::int64_t { 96 } << 20;

    // Over the shared store and the primary screen.
    [[nodiscard]] static DrawingThumbnailCache& shared();

    DrawingThumbnailCache(DrawingGraphicsSource source, std::function<double()> nativeScale, std::int64_t byteBudget);

    // Always an image (maybe empty). A marked drawing is rendered from its current elements unless a stale
    // picture is allowed; otherwise the cached picture, else the stored thumbnail, else a render. A stored
    // thumbnail may predate the edit that marked the drawing, so taking it leaves the mark in place.
    [[nodiscard]] QImage thumbnail(const model::Drawing& drawing, bool allowingStale);

    // The last picture of each drawing by id.
    ImageCache cache;
    // Drawings whose picture is stale.
    QSet<QUuid> needsUpdate;

private:
    struct Picture {
        QImage image;
        bool fromStore = false;
    };

    [[nodiscard]] Picture render(const model::Drawing& drawing, bool storedAllowed) const;

    DrawingGraphicsSource source_;
    std::function<double()> nativeScale_;
};

} // namespace drawing
