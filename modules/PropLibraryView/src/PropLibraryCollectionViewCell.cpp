#include <PropLibraryView/PropLibraryCollectionViewCell.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QPainter>

namespace prop_library_view {

PropLibraryCollectionViewCell::PropLibraryCollectionViewCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(reuseIdentifier);
    background_ = platform::ui::namedColor(QStringLiteral("standardBackground"));
}

void PropLibraryCollectionViewCell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Looked up when the appearance changes, not at every paint: a lookup searches the resources.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        background_ = platform::ui::namedColor(QStringLiteral("standardBackground"));
    }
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
    if (background_) {
        painter.fillRect(rect(), *background_);
    }
    if (image_.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image_);
}

} // namespace prop_library_view
