#include "ColorRingView.hpp"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace color_view {

namespace {

constexpr double ringWidthFraction = 0.16;
constexpr double gap = 8.0;

} // namespace

ColorRingView::ColorRingView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(200, 200);
    tap_.attach(this);
    pan_.attach(this);
    pan_.setCancelsTouchesInView(false);
    connect(&tap_, &platform::ui::GestureRecognizer::action, this, [this](platform::ui::GestureState state) {
        const QPointF point = tap_.location(this);
        if (state == platform::ui::GestureState::ended) {
            if (const auto region = regionAt(point)) {
                pick(*region, point);
                emit tapped(color());
            }
        }
    });
    connect(&pan_, &platform::ui::GestureRecognizer::action, this, [this](platform::ui::GestureState state) {
        const QPointF point = pan_.location(this);
        switch (state) {
        case platform::ui::GestureState::began:
            // Where the drag started decides what it moves.
            dragRegion_ = regionAt(point - pan_.translation(this));
            if (dragRegion_) {
                emit dragBegan();
                pick(*dragRegion_, point);
                emit dragChanged(color());
            }
            break;
        case platform::ui::GestureState::changed:
            if (dragRegion_) {
                pick(*dragRegion_, point);
                emit dragChanged(color());
            }
            break;
        case platform::ui::GestureState::ended:
        case platform::ui::GestureState::cancelled:
            if (dragRegion_) {
                dragRegion_.reset();
                emit dragEnded();
            }
            break;
        default:
            break;
        }
    });
}

QColor ColorRingView::color() const
{
    return QColor::fromHsvF(static_cast<float>(hue_), static_cast<float>(saturation_), static_cast<float>(value_));
}

void ColorRingView::setColor(const QColor& color)
{
    const QColor hsv = color.toHsv();
    if (hsv.hsvHueF() >= 0.0F) {
        hue_ = hsv.hsvHueF();
    }
    saturation_ = hsv.hsvSaturationF();
    value_ = hsv.valueF();
    update();
}

QPointF ColorRingView::center() const
{
    return QRectF(rect()).center();
}

double ColorRingView::outerRadius() const
{
    return std::min(width(), height()) / 2.0 - 2.0;
}

double ColorRingView::innerRadius() const
{
    return outerRadius() * (1.0 - ringWidthFraction);
}

QRectF ColorRingView::squareRect() const
{
    const double half = (innerRadius() - gap) / std::numbers::sqrt2;
    return { center().x() - half, center().y() - half, 2 * half, 2 * half };
}

std::optional<ColorRingView::Region> ColorRingView::regionAt(const QPointF& point) const
{
    const QPointF offset = point - center();
    const double distance = std::hypot(offset.x(), offset.y());
    if (distance <= outerRadius() && distance >= innerRadius()) {
        return Region::ring;
    }
    if (squareRect().contains(point)) {
        return Region::square;
    }
    return std::nullopt;
}

void ColorRingView::pick(Region region, const QPointF& point)
{
    if (region == Region::ring) {
        const QPointF offset = point - center();
        // Hue 0 (red) at the top, increasing clockwise.
        double angle = std::atan2(offset.x(), -offset.y()) / (2 * std::numbers::pi);
        if (angle < 0) {
            angle += 1.0;
        }
        hue_ = std::clamp(angle, 0.0, 1.0 - 1e-9);
    } else {
        const QRectF square = squareRect();
        saturation_ = std::clamp((point.x() - square.left()) / square.width(), 0.0, 1.0);
        value_ = std::clamp(1.0 - (point.y() - square.top()) / square.height(), 0.0, 1.0);
    }
    update();
}

void ColorRingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = center();

    // The ring: hues around, red at the top, clockwise (a conical gradient runs anticlockwise from 3 o'clock).
    QConicalGradient hues(c, 90.0);
    for (int step = 0; step <= 12; ++step) {
        hues.setColorAt(
            step / 12.0, QColor::fromHsvF(static_cast<float>(std::fmod(1.0 - step / 12.0, 1.0)), 1.0F, 1.0F));
    }
    QPainterPath ring;
    ring.addEllipse(c, outerRadius(), outerRadius());
    ring.addEllipse(c, innerRadius(), innerRadius());
    painter.fillPath(ring, hues);

    // The square: white to the hue across, then darkened downwards.
    const QRectF square = squareRect();
    QLinearGradient across(square.topLeft(), square.topRight());
    across.setColorAt(0.0, Qt::white);
    across.setColorAt(1.0, QColor::fromHsvF(static_cast<float>(hue_), 1.0F, 1.0F));
    painter.fillRect(square, across);
    QLinearGradient down(square.topLeft(), square.bottomLeft());
    down.setColorAt(0.0, QColor(0, 0, 0, 0));
    down.setColorAt(1.0, QColor(0, 0, 0, 255));
    painter.fillRect(square, down);

    // Markers: a circle on the ring at the hue, and one in the square at the saturation and brightness.
    const double angle = hue_ * 2 * std::numbers::pi;
    const double middle = (outerRadius() + innerRadius()) / 2.0;
    const QPointF hueMarker(c.x() + middle * std::sin(angle), c.y() - middle * std::cos(angle));
    const QPointF squareMarker(
        square.left() + saturation_ * square.width(), square.top() + (1.0 - value_) * square.height());
    const double markerRadius = (outerRadius() - innerRadius()) / 2.0 - 1.0;
    for (const QPointF& marker : { hueMarker, squareMarker }) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 3.0));
        painter.drawEllipse(marker, markerRadius, markerRadius);
        painter.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
        painter.drawEllipse(marker, markerRadius + 1.5, markerRadius + 1.5);
    }
}

} // namespace color_view
