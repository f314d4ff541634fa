#include <PhotoLibraryViews/PhotoLibraryAssetCollectionViewCell.hpp>

#include <QPainter>

namespace photo_library_views {

AssetCellContentView::AssetCellContentView(QWidget* parent)
    : QWidget(parent)
{
}

void AssetCellContentView::setContents(QImage image)
{
    contents_ = std::move(image);
    update();
}

void AssetCellContentView::paintEvent(QPaintEvent*)
{
    if (contents_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fill the cell, keeping proportions, and cut off what overhangs.
    const QSizeF image = contents_.deviceIndependentSize();
    const QSizeF filled = image.scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(
        (width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(), filled.height());
    painter.setClipRect(rect());
    painter.drawImage(target, contents_);
}

PhotoLibraryAssetCollectionViewCell::PhotoLibraryAssetCollectionViewCell(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , contentView_(new AssetCellContentView(this))
    , progressView_(new ProgressRingView(contentView_))
{
    setGeometry(frame);
    contentView_->setGeometry(0, 0, frame.width(), frame.height());
    progressView_->setGeometry((frame.width() - ringSide) / 2, (frame.height() - ringSide) / 2, ringSide, ringSide);
    progressView_->hide();
}

void PhotoLibraryAssetCollectionViewCell::prepareForReuse()
{
    progressView_->hide();
    progressView_->progress = 0;
    progressView_->update();
}

void PhotoLibraryAssetCollectionViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The content view follows the cell; the ring keeps where it was placed.
    contentView_->setGeometry(rect());
}

} // namespace photo_library_views
