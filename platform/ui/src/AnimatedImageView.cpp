#include "platform/ui/AnimatedImageView.hpp"

#include <QImageReader>
#include <QPainter>

namespace platform::ui {

AnimatedImageView::AnimatedImageView(const std::filesystem::path& file, std::int64_t memoryLimit, QWidget* parent)
    : QWidget(parent)
{
    const QString fileName = QString::fromStdString(file.string());
    const QImageReader probe(fileName);
    movie_ = std::make_unique<QMovie>(fileName);
    const bool fits = estimatedBytes(probe.imageCount(), probe.size()) <= memoryLimit;
    movie_->setCacheMode(fits ? QMovie::CacheAll : QMovie::CacheNone);
    connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
    // QMovie plays the loop count the file names; the view loops forever whatever the file says. A movie that
    // cannot be read again (its file broken, or removed while frames are not kept) finishes within start() itself:
    // it stops there instead of restarting within its own restart until the stack runs out.
    connect(movie_.get(), &QMovie::finished, this, [this] {
        if (movie_ && !isRestarting_) {
            isRestarting_ = true;
            movie_->start();
            isRestarting_ = false;
        }
    });
    movie_->start();
}

AnimatedImageView::~AnimatedImageView() = default;

std::int64_t AnimatedImageView::estimatedBytes(int frameCount, QSize frameSize)
{
    return static_cast<std::int64_t>(std::max(frameCount, 0)) * frameSize.width() * frameSize.height() * 4;
}

void AnimatedImageView::startAnimating()
{
    if (!movie_) {
        return;
    }
    if (movie_->state() == QMovie::Paused) {
        movie_->setPaused(false);
    } else if (movie_->state() == QMovie::NotRunning) {
        movie_->start();
    }
}

void AnimatedImageView::stopAnimating()
{
    if (movie_) {
        movie_->setPaused(true);
    }
}

void AnimatedImageView::clear()
{
    if (movie_) {
        movie_->stop();
        movie_.reset();
        update();
    }
}

void AnimatedImageView::paintEvent(QPaintEvent*)
{
    if (!movie_) {
        return;
    }
    const QImage frame = movie_->currentImage();
    if (!frame.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), frame);
    }
}

} // namespace platform::ui
