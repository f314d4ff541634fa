#include <PhotoLibraryViews/PhotoCollectionsTableViewCell.hpp>

#include <platform/async/MainQueue.hpp>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

#include <cmath>

namespace photo_library_views {

namespace {

constexpr int margin = 2;
constexpr int gap = 8;
constexpr double cornerRadius = 4;

} // namespace

QSize PhotoCollectionsTableViewCell::thumbnailSize()
{
    static const QSize size = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int side = static_cast<int>(std::lround(thumbnailSide * (screen != nullptr ? screen->devicePixelRatio() : 1.0)));
        return QSize(side, side);
    }();
    return size;
}

PhotoCollectionsTableViewCell::PhotoCollectionsTableViewCell(QWidget* parent)
    : QWidget(parent)
    , titleLabel_(new QLabel)
    , countLabel_(new QLabel)
{
    QFont title = titleLabel_->font();
    title.setPixelSize(17);
    titleLabel_->setFont(title);
    QFont count = countLabel_->font();
    count.setPixelSize(12);
    countLabel_->setFont(count);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(thumbnailSide + 2 * margin + gap, margin, gap, margin);
    layout->setSpacing(gap);
    layout->addWidget(titleLabel_, 1);
    layout->addWidget(countLabel_);
    setMinimumHeight(thumbnailSide + 2 * margin);
}

void PhotoCollectionsTableViewCell::configure(const platform::photos::AssetCollection& collection,
    const platform::photos::FetchResultPtr& assetsFetchResult, int assetCount,
    platform::photos::ImageManager& imageManager)
{
    titleLabel_->setText(collection.localizedTitle);
    countLabel_->setText(QStringLiteral("(%1)").arg(assetCount));
    loadThumbnail(assetsFetchResult, imageManager);
}

void PhotoCollectionsTableViewCell::loadThumbnail(
    const platform::photos::FetchResultPtr& assetsFetchResult, platform::photos::ImageManager& imageManager)
{
    if (!assetsFetchResult || assetsFetchResult->isEmpty()) {
        return;
    }
    if (requestID_ != 0) {
        imageManager.cancelImageRequest(requestID_);
        requestID_ = 0;
    }
    platform::photos::ImageRequestOptions options;
    options.deliveryMode = platform::photos::DeliveryMode::highQualityFormat;
    options.networkAccessAllowed = true;
    requestID_ = imageManager.requestImage(assetsFetchResult->at(0), thumbnailSize(),
        platform::photos::ContentMode::aspectFill, options,
        [cell = QPointer<PhotoCollectionsTableViewCell>(this), alive = std::weak_ptr<bool>(alive_)](
            std::optional<QImage> image, const platform::photos::RequestResultInfo& info) {
            platform::async::MainQueue::async([cell, alive, image = std::move(image), info]() mutable {
                if (!alive.lock() || !cell || !image) {
                    return;
                }
                // A result of an earlier request is dropped; one without an id is taken.
                if (cell->requestID_ != 0 && info.requestId != 0 && info.requestId != cell->requestID_) {
                    return;
                }
                cell->requestID_ = 0;
                cell->thumbnail_ = std::move(*image);
                cell->update();
            });
        });
}

void PhotoCollectionsTableViewCell::prepareForReuse()
{
    titleLabel_->clear();
    countLabel_->clear();
}

void PhotoCollectionsTableViewCell::paintEvent(QPaintEvent*)
{
    if (thumbnail_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = height() - 2 * margin;
    const QRectF frame(margin, margin, side, side);
    QPainterPath rounded;
    rounded.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    const QSizeF filled = thumbnail_.deviceIndependentSize().scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(frame.center().x() - filled.width() / 2, frame.center().y() - filled.height() / 2,
                          filled.width(), filled.height()),
        thumbnail_);
}

} // namespace photo_library_views
