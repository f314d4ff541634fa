#include <TimeLabelView/TimeLabelView.hpp>

#include <Common/Constants.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include <cstdlib>
#include <iostream>

namespace time_label_view {

namespace {

constexpr qreal secondsFontSize = 17.0;
constexpr qreal ticksFontSize = 12.0;

QColor standardLabelColor()
{
    const auto color = platform::ui::namedColor(QStringLiteral("standardLabel"));
    if (!color) {
        // The colour ships with the application; without it the build is broken.
        std::cerr << "MISSING COLOR ASSET: standardLabel\n";
        std::abort();
    }
    return *color;
}

QFont digitsFont(qreal size, QFont::Weight weight)
{
    QFont font = platform::ui::systemFont(size);
    font.setWeight(weight);
    // Digits of equal width keep the label from wobbling while the time runs.
    font.setStyleHint(QFont::Monospace);
    font.setFamilies({ QStringLiteral("DejaVu Sans Mono"), font.family() });
    return font;
}

} // namespace

TimeLabelView::TimeLabelView(std::optional<QColor> textColor, int tick, QWidget* parent)
    : QWidget(parent)
    , textColor_(textColor)
    , tick_(tick)
    , secondsLabel_(new platform::ui::Label(this))
    , ticksLabel_(new platform::ui::Label(this))
{
    applyTextColor();
    secondsLabel_->setFont(digitsFont(secondsFontSize, QFont::Medium));
    ticksLabel_->setFont(digitsFont(ticksFontSize, QFont::Normal));
    secondsLabel_->setAlignment(Qt::AlignRight | Qt::AlignBaseline);
    ticksLabel_->setAlignment(Qt::AlignLeft | Qt::AlignBaseline);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Enough room that the ticks read as their own number.
    layout->setSpacing(4);
    layout->addWidget(secondsLabel_, 1, Qt::AlignBaseline);
    layout->addWidget(ticksLabel_, 0, Qt::AlignBaseline);
    updateLabels();
}

void TimeLabelView::applyTextColor()
{
    const QColor color = textColor_ ? *textColor_ : standardLabelColor();
    for (platform::ui::Label* label : { secondsLabel_, ticksLabel_ }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}

void TimeLabelView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The named colour differs between the light and the dark appearance.
    if (!textColor_ && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)) {
        applyTextColor();
    }
}

void TimeLabelView::setTick(int tick)
{
    if (tick < 0) {
        return;
    }
    const int old = tick_;
    tick_ = tick;
    if (tick == old || updatePending_) {
        return;
    }
    updatePending_ = true;
    QPointer<TimeLabelView> self(this);
    platform::async::MainQueue::async([self] {
        if (!self.isNull()) {
            self->updatePending_ = false;
            self->updateLabels();
        }
    });
}

void TimeLabelView::updateLabels()
{
    if (tick_ < 0) {
        return;
    }
    const int rate = common::Constants::ticksPerSecondInt32;
    secondsLabel_->setText(QString::number(tick_ / rate));
    ticksLabel_->setText(QStringLiteral("%1").arg(tick_ % rate, 2, 10, QLatin1Char('0')));
    emit labelsUpdated();
}

} // namespace time_label_view
