#include <PhotoLibraryViews/ProgressRingView.hpp>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace photo_library_views {

namespace {

constexpr double ringWidth = 3;

// The erased sector runs counter-clockwise on screen from twelve o'clock over the share of the turn not yet
// done, taken modulo whole turns, so that any whole number of turns (progress 1 included) leaves a white disc.
double erasedSweepDegrees(float progress)
{
    double share = std::fmod(1.0 - static_cast<double>(progress), 1.0);
    if (share < 0) {
        share += 1;
    }
    return share * 360;
}

} // namespace

ProgressRingView::ProgressRingView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage ProgressRingView::render(float progress, double side, double devicePixelRatio)
{
    const int pixels = static_cast<int>(std::lround(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds(0, 0, side, side);
    painter.setBrush(Qt::white);
    painter.drawEllipse(bounds);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    if (progress == 0) {
        painter.drawEllipse(bounds.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth));
        return image;
    }
    const QPointF centre = bounds.center();
    const double radius = centre.x() - ringWidth;
    QPainterPath sector;
    sector.setFillRule(Qt::WindingFill);
    sector.moveTo(centre);
    sector.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90,
        erasedSweepDegrees(progress));
    sector.closeSubpath();
    painter.drawPath(sector);
    return image;
}

void ProgressRingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), render(progress, width(), devicePixelRatioF()));
}

} // namespace photo_library_views
