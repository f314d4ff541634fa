#include <ComposerView/TimelineBackgroundView.hpp>


#include <QPainter>

#include <algorithm>
#include <cmath>

namespace composer_view {

TimelineBackgroundView::TimelineBackgroundView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TimelineBackgroundView::update(const TimelineLayout& layout)
{
    std::vector<Stripe> stripes(std::max(stripes_.size(), layout.rows.size()));
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        stripes[i] = i < layout.rows.size() ? Stripe { layout.rows[i].y, layout.rows[i].height }
                                            : Stripe { static_cast<double>(height()), 0 };
    }
    // Every state of a drag lays the timeline out again; the stripes behind the whole strip repaint only when
    // they move.
    if (stripes != stripes_) {
        stripes_ = std::move(stripes);
        QWidget::update();
    }
}

void TimelineBackgroundView::setHighlightedIndex(std::optional<std::int64_t> index)
{
    if (highlightedIndex_ != index) {
        highlightedIndex_ = index;
        QWidget::update();
    }
}

void TimelineBackgroundView::setYOffset(double offset)
{
    if (yOffset_ != offset) {
        yOffset_ = offset;
        QWidget::update();
    }
}

bool TimelineBackgroundView::isHighlighted(std::size_t stripe) const
{
    return highlightedIndex_ && *highlightedIndex_ >= 0 && static_cast<std::size_t>(*highlightedIndex_) == stripe;
}

void TimelineBackgroundView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.4F, 0.4F, 0.4F));
    const QColor normal = colors_.color(QStringLiteral("composerTimelineBackgroundNormal"), Qt::gray);
    const QColor selected = colors_.color(QStringLiteral("composerTimelineBackgroundSelected"), Qt::darkGray);
    painter.translate(0, -std::fmod(yOffset_, stripePeriod));
    for (std::size_t i = 0; i < stripes_.size(); ++i) {
        painter.fillRect(QRectF(0, stripes_[i].y, width(), stripes_[i].height), isHighlighted(i) ? selected : normal);
    }
}

} // namespace composer_view
