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
        emit stripesMoved();
    }
}

void TimelineBackgroundView::setHighlightedIndex(std::optional<std::int64_t> index)
{
    if (highlightedIndex_ != index) {
        highlightedIndex_ = index;
        QWidget::update();
        emit stripesMoved();
    }
}

void TimelineBackgroundView::setYOffset(double offset)
{
    if (yOffset_ != offset) {
        yOffset_ = offset;
        QWidget::update();
        emit stripesMoved();
    }
}

bool TimelineBackgroundView::isHighlighted(std::size_t stripe) const
{
    return highlightedIndex_ && *highlightedIndex_ >= 0 && static_cast<std::size_t>(*highlightedIndex_) == stripe;
}

double TimelineBackgroundView::drawnOffset() const
{
    // A highlighted stripe stands for one row, so the stripes scroll with the rows themselves; plain stripes only
    // repeat.
    return highlightedIndex_ ? yOffset_ : std::fmod(yOffset_, stripePeriod);
}

std::optional<QRectF> TimelineBackgroundView::stripeFrame(std::size_t stripe) const
{
    if (stripe >= stripes_.size()) {
        return std::nullopt;
    }
    return QRectF(0, stripes_[stripe].y - drawnOffset(), width(), stripes_[stripe].height);
}

void TimelineBackgroundView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.4F, 0.4F, 0.4F));
    const QColor normal = colors_.color(QStringLiteral("composerTimelineBackgroundNormal"), Qt::gray);
    const QColor selected = colors_.color(QStringLiteral("composerTimelineBackgroundSelected"), Qt::darkGray);
    painter.translate(0, -drawnOffset());
    for (std::size_t i = 0; i < stripes_.size(); ++i) {
        painter.fillRect(QRectF(0, stripes_[i].y, width(), stripes_[i].height), isHighlighted(i) ? selected : normal);
    }
}

} // namespace composer_view
