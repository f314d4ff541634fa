#include <PropLibraryView/PropLibraryCollectionViewCell.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QPainter>

namespace prop_library_view {

PropLibraryCollectionViewCell::PropLibraryCollectionViewCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(reuseIdentifier);
}

void PropLibraryCollectionViewCell::setThumbnailImage(const QImage& image)
{
    image_ = image;
    update();
}

void PropLibraryCollectionViewCell::prepareForReuse()
{
    image_ = QImage();
    propId_.reset();
    update();
}

void PropLibraryCollectionViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardBackground"))) {
        painter.fillRect(rect(), *background);
    }
    if (image_.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image_);
}

} // namespace prop_library_view
