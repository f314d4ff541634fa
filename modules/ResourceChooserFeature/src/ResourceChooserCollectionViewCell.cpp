#include <ResourceChooserFeature/ResourceChooserCollectionViewCell.hpp>

#include <Common/BoundedImageReader.hpp>

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/FrameExtractor.hpp>

#include <QFileInfo>
#include <QPainter>

namespace resource_chooser_feature {

ResourceChooserCollectionViewCell::ResourceChooserCollectionViewCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(reuseIdentifier);
}

QImage ResourceChooserCollectionViewCell::thumbnail(const QString& file)
{
    const QString extension = QFileInfo(file).suffix();
    if (extension == QLatin1String("jpg")) {
        return common::readBoundedImage(file).value_or(QImage());
    }
    if (extension == QLatin1String("mov")) {
        try {
            const auto frames = platform::media::extractFrames(file.toStdString(), { 0.0 },
                platform::media::SeekTolerance::exact(), QSize(common::maximumPictureSide, common::maximumPictureSide));
            if (!frames.empty() && frames.front().frame) {
                return frames.front().frame->pixels ? frames.front().frame->pixels->toImage() : QImage();
            }
        } catch (const std::exception&) {
            // A movie without a first frame shows nothing.
        }
    }
    return {};
}

void ResourceChooserCollectionViewCell::setAssetUrl(std::optional<QString> file)
{
    assetUrl_ = std::move(file);
    image_ = assetUrl_ ? thumbnail(*assetUrl_) : QImage();
    update();
}

void ResourceChooserCollectionViewCell::prepareForReuse()
{
    image_ = QImage();
    update();
}

int ResourceChooserCollectionViewCell::preferredHeight(int width, int fallback) const
{
    if (image_.width() <= 0 || image_.height() <= 0) {
        return fallback;
    }
    return static_cast<int>(std::lround(double(image_.height()) * width / image_.width()));
}

void ResourceChooserCollectionViewCell::paintEvent(QPaintEvent*)
{
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}

} // namespace resource_chooser_feature
