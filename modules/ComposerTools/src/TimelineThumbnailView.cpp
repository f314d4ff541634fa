#include <ComposerTools/TimelineThumbnailView.hpp>

#include <Common/Constants.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Worker/ElementThumbnails.hpp>

#include <platform/async/MainQueue.hpp>

#include <QPainter>
#include <QPointer>

namespace composer_tools {

namespace Constants = common::Constants;

TimelineThumbnailSource TimelineThumbnailSource::standard()
{
    auto services = std::make_shared<const worker::ThumbnailServices>(worker::ThumbnailServices::standard());
    return { &thumbnail_cache::ThumbnailCache::shared(),
        [services](const model::ComposableElementWrapper& element) {
            return worker::thumbnailProvider(element, *services);
        } };
}

TimelineThumbnailView::TimelineThumbnailView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TimelineThumbnailView::update(
    const std::shared_ptr<const model::ThumbnailProvider>& provider, thumbnail_cache::ThumbnailCache& cache)
{
    if (needsUpdate_ || !provider) {
        return;
    }
    needsUpdate_ = true;
    const std::int64_t thumbnail = provider->thumbnailIndex(Constants::ticksPerThumbnail * static_cast<double>(index));
    thumbnailIndex = thumbnail;
    if (auto image = cache.cachedThumbnail(provider->id(), thumbnail)) {
        setImage(std::move(image));
        needsUpdate_ = false;
        return;
    }
    platform::async::MainQueue::async(
        [tile = QPointer(this), provider, thumbnail, weakCache = cache.weak_from_this()] {
            const auto cache = weakCache.lock();
            if (tile.isNull() || !tile->needsUpdate_ || !cache) {
                return;
            }
            tile->needsUpdate_ = false;
            tile->setImage(cache->thumbnail(provider, thumbnail, true));
        });
}

void TimelineThumbnailView::recycle()
{
    index = -1;
    thumbnailIndex.reset();
    setImage(std::nullopt);
    needsUpdate_ = false;
}

void TimelineThumbnailView::setImage(std::optional<QImage> image)
{
    image_ = std::move(image);
    QWidget::update();
}

void TimelineThumbnailView::paintEvent(QPaintEvent*)
{
    if (!image_ || image_->isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Aspect fill into the full 72-point tile; a narrower tile shows the left part.
    const QRectF target(0, 0, Constants::timelineThumbnailWidth, height());
    const QSizeF source = image_->size();
    const double scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF placed(target.center().x() - drawn.width() / 2, target.center().y() - drawn.height() / 2,
        drawn.width(), drawn.height());
    painter.setClipRect(rect());
    painter.drawImage(placed, *image_);
}

} // namespace composer_tools
