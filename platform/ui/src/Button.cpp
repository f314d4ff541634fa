#include <platform/ui/Button.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QPainter>

namespace platform::ui {

Button::Button(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
}

reactive::Observable<reactive::Unit> Button::clicks() const
{
    return signalStream(this, &QAbstractButton::clicked);
}

QColor Button::titleColor() const
{
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void Button::setTitleColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Active, QPalette::ButtonText, color);
    colors.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(colors);
}

void Button::setImage(const QImage& image)
{
    image_ = image;
    updateIcon();
}

void Button::setSelectedImage(const QImage& image)
{
    selectedImage_ = image;
    updateIcon();
}

void Button::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        updateIcon();
    }
}

void Button::setTintColor(const QColor& color)
{
    tintColor_ = color;
    updateIcon();
}

void Button::updateIcon()
{
    const QImage& current = selected_ && !selectedImage_.isNull() ? selectedImage_ : image_;
    if (current.isNull()) {
        setIcon(QIcon());
        return;
    }
    const QImage shown = tintColor_.isValid() ? tintedImage(current, tintColor_) : current;
    setIcon(QIcon(QPixmap::fromImage(shown)));
    setIconSize(current.deviceIndependentSize().toSize());
}

QImage tintedImage(const QImage& image, const QColor& color)
{
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

} // namespace platform::ui
