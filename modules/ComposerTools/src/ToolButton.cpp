#include <ComposerTools/ToolButton.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QPainter>

namespace composer_tools {

ToolButton::ToolButton(const QString& backgroundImageName, BackgroundShown shown, QWidget* parent)
    : platform::ui::Button(parent)
    , background_(platform::ui::namedImage(backgroundImageName))
    , shown_(shown)
{
}

void ToolButton::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void ToolButton::paintEvent(QPaintEvent* event)
{
    if (!background_.isNull() && (shown_ == BackgroundShown::always || selected_)) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centred at its own aspect, as large as the button allows.
        const QSizeF size = QSizeF(background_.size()).scaled(QSizeF(rect().size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(rect().center()) - QPointF(size.width(), size.height()) / 2 + QPointF(0.5, 0.5), size),
            background_);
    }
    platform::ui::Button::paintEvent(event);
}

} // namespace composer_tools
