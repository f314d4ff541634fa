#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ChromaSlider.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace composer_tools {

ChromaSlider::ChromaSlider(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    updateThumbPosition();
}

double ChromaSlider::touchHue(double x, double width, double height)
{
    if (width - height <= 0) {
        return 0;
    }
    return std::clamp((x - height / 2) / (width - height), 0.0, 1.0);
}

double ChromaSlider::trackHue(double x, double width, double height)
{
    if (width - height - 1 <= 0) {
        return 0;
    }
    return std::clamp((x - height / 2) / (width - height - 1), 0.0, 1.0);
}

void ChromaSlider::setHue(double hue)
{
    const double old = hue_;
    hue_ = hue;
    if (hue == old || (hue == 0 && old == 1)) {
        return;
    }
    updateThumbPosition();
}

platform::reactive::Observable<platform::reactive::Unit> ChromaSlider::touchDowns() const
{
    return platform::ui::signalStream(this, &ChromaSlider::touchDown);
}

platform::reactive::Observable<platform::reactive::Unit> ChromaSlider::valueChanges() const
{
    return platform::ui::signalStream(this, &ChromaSlider::valueChanged);
}

platform::reactive::Observable<platform::reactive::Unit> ChromaSlider::touchEnds() const
{
    using Units = platform::reactive::Observable<platform::reactive::Unit>;
    return Units::merge({ platform::ui::signalStream(this, &ChromaSlider::touchUpInside),
        platform::ui::signalStream(this, &ChromaSlider::touchUpOutside),
        platform::ui::signalStream(this, &ChromaSlider::touchCancel) });
}

void ChromaSlider::updateThumbPosition()
{
    const double h = height();
    thumbCenter_ = QPointF(h / 2 + hue_ * (width() - h), h / 2);
    update();
}

void ChromaSlider::makeSliderImage()
{
    const int w = width();
    const int h = height();
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int x = 0; x < w; ++x) {
        painter.fillRect(QRect(x, 0, 1, h), colorOfHue(trackHue(x, w, h)));
    }
    sliderImage_ = image;
}

void ChromaSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (sliderImage_.size() != size()) {
        makeSliderImage();
    }
    updateThumbPosition();
}

void ChromaSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            cancelTracking();
        }
        update();
    }
}

void ChromaSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(track);
    painter.fillRect(rect(), QColor(211, 211, 211));
    if (!isEnabled()) {
        return;
    }
    painter.drawImage(0, 0, sliderImage_);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumbCenter_, thumbSide / 2, thumbSide / 2);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(thumbCenter_, thumbSide / 2 + 1, thumbSide / 2 + 1);
    }
}

void ChromaSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || isTracking_ || !isEnabled()) {
        event->ignore();
        return;
    }
    isTracking_ = true;
    setHue(touchHue(event->position().x(), width(), height()));
    emit touchDown();
    emit valueChanged();
}

void ChromaSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isTracking_) {
        return;
    }
    setHue(touchHue(event->position().x(), width(), height()));
    emit valueChanged();
}

void ChromaSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isTracking_) {
        return;
    }
    isTracking_ = false;
    if (rect().contains(event->position().toPoint())) {
        emit touchUpInside();
    } else {
        emit touchUpOutside();
    }
}

void ChromaSlider::keyPressEvent(QKeyEvent* event)
{
    const int direction = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (direction == 0 || isTracking_ || !isEnabled()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double step = keyStep * ((event->modifiers() & Qt::ShiftModifier) ? 10 : 1);
    emit touchDown();
    setHue(std::clamp(hue_ + direction * step, 0.0, 1.0));
    emit valueChanged();
    emit touchUpInside();
}

void ChromaSlider::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    cancelTracking();
}

void ChromaSlider::cancelTracking()
{
    if (!isTracking_) {
        return;
    }
    isTracking_ = false;
    emit touchCancel();
}

} // namespace composer_tools
