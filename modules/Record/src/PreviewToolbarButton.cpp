#include "PreviewToolbarButton.hpp"

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QPainter>

namespace record {

namespace {

    constexpr int imageSide = 22;
    constexpr int imageTop = 3; // the image sits above the middle, the title under it
    constexpr int titleTop = 27;

} // namespace

PreviewToolbarButton::PreviewToolbarButton(const QString& title, const QString& imageName, const QString& selectedImageName)
    : imageName_(imageName)
    , selectedImageName_(selectedImageName)
    , normalImage_(platform::ui::namedImage(imageName))
    , selectedImage_(selectedImageName.isEmpty() ? QImage() : platform::ui::namedImage(selectedImageName))
{
    setText(title);
    setFont(platform::ui::systemFont(13));
    setFlat(true);
}

void PreviewToolbarButton::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void PreviewToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor colour = isEnabled() ? tintColor() : palette().color(QPalette::Disabled, QPalette::ButtonText);
    const QImage& source = selected_ && !selectedImage_.isNull() ? selectedImage_ : normalImage_;
    if (!source.isNull()) {
        const QRect imageRect((width() - imageSide) / 2, imageTop, imageSide, imageSide);
        painter.drawImage(imageRect, platform::ui::tintedImage(source, colour));
    }
    painter.setPen(isEnabled() ? titleColor() : colour);
    painter.setFont(font());
    painter.drawText(QRect(0, titleTop, width(), height() - titleTop), Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace record
