#include <Common/TouchReportingView.hpp>

#include <QApplication>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>

#include <optional>

namespace common {

namespace {

std::optional<QPointF> pressPosition(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return static_cast<const QMouseEvent*>(event)->globalPosition();
    case QEvent::TouchBegin: {
        const auto& points = static_cast<const QTouchEvent*>(event)->points();
        return points.isEmpty() ? std::nullopt : std::optional<QPointF>(points.first().globalPosition());
    }
    case QEvent::TabletPress:
        return static_cast<const QTabletEvent*>(event)->globalPosition();
    default:
        return std::nullopt;
    }
}

bool containsGlobal(const QWidget& widget, const QPointF& global)
{
    return widget.isVisible() && widget.rect().contains(widget.mapFromGlobal(global).toPoint());
}

} // namespace

TouchReportingView::TouchReportingView(std::vector<QPointer<QWidget>> excludedViews,
    std::vector<QPointer<QWidget>> includedViews, std::weak_ptr<TouchReportingViewDelegate> delegate,
    const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , excludedViews_(std::move(excludedViews))
    , includedViews_(std::move(includedViews))
    , delegate_(std::move(delegate))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(frame);
    qApp->installEventFilter(this);
}

TouchReportingView::~TouchReportingView()
{
    qApp->removeEventFilter(this);
}

bool TouchReportingView::shouldReport(const QPointF& global) const
{
    for (const auto& included : includedViews_) {
        if (!included.isNull() && containsGlobal(*included, global)) {
            return true;
        }
    }
    for (const auto& excluded : excludedViews_) {
        if (!excluded.isNull() && containsGlobal(*excluded, global)) {
            return false;
        }
    }
    return true;
}

bool TouchReportingView::eventFilter(QObject* watched, QEvent* event)
{
    const auto position = pressPosition(event);
    if (!position || !watched->isWidgetType() || !containsGlobal(*this, *position)
        || static_cast<QWidget*>(watched)->window() != window()) {
        return false;
    }
    if (shouldReport(*position)) {
        // Once only: the delegate is let go before it is told, so a report cannot come twice.
        const auto delegate = std::exchange(delegate_, {}).lock();
        qApp->removeEventFilter(this);
        if (delegate) {
            delegate->touchReportingViewDidReportTouch();
        }
    }
    // The touch always goes on to the views beneath.
    return false;
}

} // namespace common
