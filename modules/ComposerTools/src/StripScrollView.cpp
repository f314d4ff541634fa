#include <ComposerTools/StripScrollView.hpp>

#include <QWheelEvent>

namespace composer_tools {

StripScrollView::StripScrollView(QWidget* parent)
    : QWidget(parent)
    , content_(new QWidget(this))
    , scroller_(*this, [this] { placeContent(); })
{
}

void StripScrollView::setContentSize(const QSizeF& size)
{
    scroller_.model().setContentSize(size);
    placeContent();
}

void StripScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scroller_.model().setViewportSize(QSizeF(size()));
    placeContent();
}

void StripScrollView::wheelEvent(QWheelEvent* event)
{
    scroller_.scrollByWheel(*event);
}

void StripScrollView::placeContent()
{
    const QSizeF size = scroller_.model().contentSize();
    content_->setGeometry(QRectF(-scroller_.model().contentOffset(), size).toAlignedRect());
    content_->resize(qMax(1, qRound(size.width())), qMax(height(), qRound(size.height())));
}

} // namespace composer_tools
