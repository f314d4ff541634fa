#include "Record/CountdownView.hpp"

#include <platform/ui/Fonts.hpp>

#include <QFontMetrics>

#include <algorithm>

namespace record {

CountdownView::CountdownView()
    : _messageLabel(new platform::ui::Label(this))
    , _valueLabel(new platform::ui::Label(this))
{
    _messageLabel->setFont(platform::ui::systemFont(fontSize));
    _messageLabel->setText(QStringLiteral("Recording in:"));
    _messageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont valueFont = platform::ui::systemFont(fontSize);
    valueFont.setWeight(QFont::Medium);
    _valueLabel->setFont(valueFont);
    _valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CountdownView::setValue(std::optional<int> value)
{
    const std::optional<int> old = value_;
    value_ = value;
    if (value && old != value) {
        _valueLabel->setText(QString::number(*value));
    } else if (!value && old) {
        _valueLabel->clear();
    }
}

void CountdownView::setMessage(const QString& message)
{
    _messageLabel->setText(message);
    fitMessage();
}

void CountdownView::fitMessage()
{
    // The desktop's fonts run wider than the ones the sizes were chosen for: shrink the message until it fits.
    int size = fontSize;
    while (size > minimumFontSize
        && QFontMetrics(platform::ui::systemFont(size)).horizontalAdvance(_messageLabel->text())
            > _messageLabel->width()) {
        --size;
    }
    _messageLabel->setFont(platform::ui::systemFont(size));
}

void CountdownView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void CountdownView::layOut()
{
    // The message fills the view but the last 20 points; the number takes what is left after a 4-point gap.
    const int messageWidth = std::max(0, width() - 20);
    _messageLabel->setGeometry(0, 0, messageWidth, height());
    fitMessage();
    const int valueLeft = messageWidth + 4;
    _valueLabel->setGeometry(valueLeft, 0, std::max(0, width() - valueLeft), height());
}

} // namespace record
