#include <TutorialView/TutorialAssetView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/media/AssetProbe.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/VideoFrame.hpp>

#include <cmath>

#include <QPainter>

namespace tutorial_view {

TutorialAssetView::TutorialAssetView(QWidget* parent)
    : QWidget(parent)
{
}

void TutorialAssetView::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void TutorialAssetView::setCrop(const QSizeF& assetSize, const std::optional<QRectF>& cropRect)
{
    assetSize_ = assetSize;
    cropRect_ = cropRect;
    update();
}

CropTransform TutorialAssetView::cropTransform() const
{
    return CropTransform::make(QSizeF(size()), assetSize_, cropRect_);
}

void TutorialAssetView::paintEvent(QPaintEvent*)
{
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.setTransform(cropTransform().about(QSizeF(size())));
    // Fitted whole into the frame, as an aspect-fit view shows it.
    QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, image_);
}

// The reader and the duration, used only on the decoder's queue once the probe has run there.
struct TutorialVideoView::Decoder {
    platform::async::SerialQueue queue;
    std::optional<platform::media::SequentialFrameReader> reader;
    double duration = 0;
    std::optional<double> lastFrameTime;
};

TutorialVideoView::TutorialVideoView(const QString& path, QSize fallbackSize, QWidget* parent)
    : TutorialAssetView(parent)
    , decoder_(std::make_shared<Decoder>())
    , timer_(new QTimer(this))
    , videoSize_(fallbackSize)
{
    timer_->setInterval(33);
    connect(timer_, &QTimer::timeout, this, &TutorialVideoView::tick);
    QPointer<TutorialVideoView> guard(this);
    decoder_->queue.async([decoder = decoder_, guard, path = path.toStdString()] {
        try {
            const auto properties = platform::media::probeAsset(path);
            decoder->reader.emplace(path);
            decoder->duration = decoder->reader->duration();
            // The upright size: the natural frame through the track's transform.
            const QSize size
                = properties.preferredTransform.mapRect(QRect(QPoint(0, 0), properties.naturalSize)).size();
            platform::async::MainQueue::async([guard, size] {
                if (guard && !size.isEmpty()) {
                    guard->videoSize_ = size;
                }
            });
        } catch (const std::exception&) {
            // A video that cannot be read shows nothing and reports nothing.
        }
    });
}

TutorialVideoView::~TutorialVideoView() = default;

bool TutorialVideoView::isPlaying() const
{
    return timer_->isActive();
}

void TutorialVideoView::showEvent(QShowEvent* event)
{
    TutorialAssetView::showEvent(event);
    clock_.start();
    timer_->start();
}

void TutorialVideoView::hideEvent(QHideEvent* event)
{
    TutorialAssetView::hideEvent(event);
    played_ += clock_.isValid() ? clock_.elapsed() / 1000.0 : 0;
    clock_.invalidate();
    timer_->stop();
}

void TutorialVideoView::tick()
{
    if (frameRequested_) {
        return;
    }
    frameRequested_ = true;
    const double elapsed = played_ + clock_.elapsed() / 1000.0;
    QPointer<TutorialVideoView> guard(this);
    decoder_->queue.async([decoder = decoder_, guard, elapsed] {
        QImage image;
        if (decoder->reader && decoder->duration > 0) {
            try {
                // Endless: the time wraps around, and the reader seeks back to the start.
                auto frame = decoder->reader->frame(std::fmod(elapsed, decoder->duration));
                if (frame && frame->time != decoder->lastFrameTime) {
                    decoder->lastFrameTime = frame->time;
                    const auto& pixels = *frame->pixels;
                    image = QImage(reinterpret_cast<const uchar*>(pixels.baseAddress()), pixels.width(),
                        pixels.height(), pixels.bytesPerRow(), QImage::Format_ARGB32)
                                .copy();
                }
            } catch (const std::exception&) {
                decoder->reader.reset();
            }
        }
        platform::async::MainQueue::async([guard, image] {
            if (!guard) {
                return;
            }
            guard->frameRequested_ = false;
            if (!image.isNull()) {
                ++guard->framesShown_;
                guard->setImage(image);
            }
        });
    });
}

} // namespace tutorial_view
