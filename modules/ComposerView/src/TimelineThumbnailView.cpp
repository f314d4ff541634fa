#include <ComposerView/TimelineThumbnailView.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Worker/ElementThumbnails.hpp>

#include <Common/Constants.hpp>

#include <platform/async/MainQueue.hpp>

#include <QPainter>
#include <QPointer>

#include <limits>

namespace composer_view {

namespace Constants = common::Constants;

TimelineThumbnailSource TimelineThumbnailSource::standard()
{
    auto services = std::make_shared<const worker::ThumbnailServices>(worker::ThumbnailServices::standard());
    return { &thumbnail_cache::ThumbnailCache::shared(),
        [services](const model::ComposableElementWrapper& element) {
            return worker::thumbnailProvider(element, *services);
        } };
}

TimelineThumbnailView::TimelineThumbnailView(std::shared_ptr<const TimelineThumbnailSource> source, QWidget* parent)
    : QWidget(parent)
    , source_(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TimelineThumbnailView::setDimmed(bool dimmed)
{
    if (isDimmed_ != dimmed) {
        isDimmed_ = dimmed;
        update();
    }
}

void TimelineThumbnailView::setImage(std::optional<QImage> image)
{
    image_ = std::move(image);
    update();
}

void TimelineThumbnailView::updateThumbnail(const model::ComposedElement& layer)
{
    const auto provider = source_->provider(layer.element);
    if (!provider) {
        return;
    }
    const std::int64_t thumbnail
        = provider->thumbnailIndex(Constants::ticksPerThumbnail * static_cast<double>(index));
    thumbnailIndex_ = thumbnail;
    if (updateId_ == std::numeric_limits<std::int64_t>::max()) {
        qFatal("TimelineThumbnailView: update counter overflow");
    }
    // Every update, also one the cache answers at once, outdates the loads still queued for an earlier one.
    const std::int64_t carriedId = ++updateId_;
    if (auto cached = source_->cache->cachedThumbnail(provider->id(), thumbnail)) {
        setImage(std::move(cached));
        return;
    }
    platform::async::MainQueue::async([tile = QPointer<TimelineThumbnailView>(this), carriedId, provider, thumbnail] {
        if (!tile || tile->updateId_ != carriedId) {
            return;
        }
        tile->setImage(tile->source_->cache->thumbnail(provider, thumbnail, true));
    });
}

void TimelineThumbnailView::recycle()
{
    index = -1;
    setDimmed(false);
    thumbnailIndex_.reset();
    setImage(std::nullopt);
}

void TimelineThumbnailView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    if (image_ && !image_->isNull()) {
        // Aspect fill into a 72-point-wide frame as high as the tile.
        const QRectF frame(0, 0, Constants::timelineThumbnailWidth, height());
        const QSizeF size = image_->size().scaled(frame.size().toSize(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
            size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *image_);
    }
    if (isDimmingShown()) {
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * dimmingAlpha)));
    }
}

} // namespace composer_view
